#include "experiment/experiment.h"

#include "engine/numbers.h"
#include "experiment/scheme_registry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace teplo {

namespace {

// The names' order is a contract with BindProblem, which passes the values by position: a name
// added or moved here needs the same change there.
std::vector<std::string> VarNames(SlotId id)
{
    switch (id) {
    case SlotId::f:
    case SlotId::U: return {"x", "t", "l", "L", "a", "b"};
    case SlotId::fi: return {"x", "l", "L", "a", "b"};
    default: return {"t", "l", "L", "a", "b"};
    }
}

std::array<FunctionSlot, kSlotCount + 1> CreateSlots()
{
    return {FunctionSlot(VarNames(SlotId::f)),  FunctionSlot(VarNames(SlotId::mu)), FunctionSlot(VarNames(SlotId::nu)),
            FunctionSlot(VarNames(SlotId::fi)), FunctionSlot(VarNames(SlotId::Q0)), FunctionSlot(VarNames(SlotId::QL)),
            FunctionSlot(VarNames(SlotId::U))};
}

// |k|, or 1 for 0; the magnitude of the least 32-bit value is out of range and
// becomes the greatest.
std::int32_t Partition(std::int32_t k)
{
    if (k == 0)
        return 1;
    if (k == INT32_MIN)
        return INT32_MAX;
    return k < 0 ? -k : k;
}

}  // namespace

TExperiment::TExperiment(ParamTable& params) : params_(params), scheme_(MakeScheme(0)), slots_(CreateSlots())
{
    SetAa(1);
    SetB(1);
    SetL(10);
    SetN(50);
    SetT(0.1);
    SetM(30);
    SetK0(0.6);
    SetKL(0.6);
    SetH0(0.6);
    SetHL(0.6);

    const std::string sep(1, DecimalSeparator());
    const std::string constant = "0" + sep + "6";
    SetFuncF(constant);
    SetFuncFi("0" + sep + "3*sin(3" + sep + "14*x/l)+0" + sep + "1*x+0" + sep + "1");
    SetFuncNu(constant);
    SetFuncMu(constant);
    SetFuncQ0(constant);
    SetFuncQL(constant);
}

void TExperiment::SetAa(double v) { aa_ = std::fabs(v); }

void TExperiment::SetB(double v) { b_ = v; }

void TExperiment::SetL(double v)
{
    L_ = v == 0 ? 10 : std::fabs(v);
    UpdateH();
}

void TExperiment::SetN(std::int32_t k)
{
    const std::int32_t newN = Partition(k);
    if (newN != n_) {
        // The new layers and the scheme's arrays first: if they cannot be had, nothing has changed.
        auto [prev, cur] = NewLayers(newN);
        ReserveScheme(*scheme_, newN);
        uPrev_ = std::move(prev);
        uCur_ = std::move(cur);
    }
    n_ = newN;
    UpdateH();
}

void TExperiment::SetT(double v)
{
    T_ = v == 0 ? 0.1 : std::fabs(v);
    UpdateDt();
}

void TExperiment::SetM(std::int32_t k)
{
    m_ = Partition(k);
    UpdateDt();
}

// T and m stay as they are, so dt may differ from T/m until the next SetT or SetM computes it
// anew.
void TExperiment::SetDt(double v) { dt_ = std::fabs(v); }

void TExperiment::SetCoefficient(double& field, double v, std::string_view zeroMessage)
{
    // A zero is stored all the same and only the message tells of it; a later nonzero value does
    // not clear that message.
    field = std::fabs(v);
    if (field == 0)
        message_ = zeroMessage;
}

void TExperiment::SetK0(double v) { SetCoefficient(k0_, v, kZeroK0Message); }
void TExperiment::SetKL(double v) { SetCoefficient(kL_, v, kZeroKLMessage); }
void TExperiment::SetH0(double v) { SetCoefficient(h0_, v, kZeroH0Message); }
void TExperiment::SetHL(double v) { SetCoefficient(hL_, v, kZeroHLMessage); }

void TExperiment::UpdateH()
{
    // Guards the division while the constructor has set only one of the two.
    if (n_ > 0 && L_ > 0)
        h_ = L_ / n_;
}

void TExperiment::UpdateDt()
{
    if (m_ > 0 && T_ > 0)
        dt_ = T_ / m_;
}

std::string TExperiment::Compile(SlotId id, std::string_view text) { return SlotAt(id).Compile(text, params_); }

void TExperiment::ClearExact()
{
    FunctionSlot& exact = SlotAt(SlotId::U);
    // Replacing the slot would lose its choice of evaluation road, so that is carried over to the
    // new one.
    const bool textual = exact.textual();
    exact = FunctionSlot(VarNames(SlotId::U));
    exact.SetTextual(textual);
}

void TExperiment::SetTextualEvaluation(bool textual)
{
    for (FunctionSlot& slot : slots_)
        slot.SetTextual(textual);
}

void TExperiment::BindProblem(FunctionSlot& slot, SlotId id, double t) const
{
    // x's place is filled by each evaluation.
    const double a = std::sqrt(aa_);
    // Both l and L receive the length. With aa = 4, b = 1, L = 10 and t = 0.5 the values are 0,
    // 0.5, 10, 10, 2, 1.
    const std::array<double, 6> withX = {0, t, L_, L_, a, b_};
    const std::array<double, 5> withoutT = {0, L_, L_, a, b_};
    const std::array<double, 5> withoutX = {t, L_, L_, a, b_};
    switch (id) {
    case SlotId::f:
    case SlotId::U: slot.BindLayer(withX, params_); break;
    case SlotId::fi: slot.BindLayer(withoutT, params_); break;
    default: slot.BindLayer(withoutX, params_); break;
    }
}

FunctionSlot& TExperiment::BoundSlot(SlotId id, double t)
{
    FunctionSlot& slot = SlotAt(id);
    BindProblem(slot, id, t);
    return slot;
}

void TExperiment::SetLayerThreads(int threads, std::size_t fromNodes)
{
    // A negative count becomes 0, which leaves the choice to the model.
    layerThreads_ = std::max(0, threads);
    threadedFromNodes_ = fromNodes;
}

double TExperiment::Calc(SlotId id, double x, double t, int& code) { return BoundSlot(id, t).EvalAt(x, code); }

int TExperiment::CalcExactNodes(double t, std::span<double> values)
{
    int code = 0;
    const std::size_t count = std::min(values.size(), uCur_.size());
    EvalGridInBatches(BoundSlot(SlotId::U, t), Grid(), 0, count, [&](std::size_t i, double value, int nodeCode) {
        values[i] = nodeCode == 0 ? value : std::numeric_limits<double>::quiet_NaN();
        KeepFirstCode(code, nodeCode);
    });
    return code;
}

template <class Better>
double TExperiment::FiExtreme(Better better, int& code)
{
    code = 0;
    double x = 0;  // a running sum of h, advanced as the nodes are taken in order
    double result = 0;
    EvalInBatches(
        BoundSlot(SlotId::fi, 0), static_cast<std::size_t>(n_) + 1,
        [&](std::size_t k) {
            if (k > 0)
                x += h_;
            return x;
        },
        [&](std::size_t k, double v, int nodeCode) {
            if (k == 0 || better(v, result))
                result = v;
            KeepFirstCode(code, nodeCode);
        });
    return result;
}

double TExperiment::MaxFi(int& code)
{
    return FiExtreme([](double v, double best) { return v > best; }, code);
}

double TExperiment::MinFi(int& code)
{
    return FiExtreme([](double v, double best) { return v < best; }, code);
}

}  // namespace teplo
