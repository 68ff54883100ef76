#include "experiment/difference_scheme.h"

#include "engine/errors.h"
#include "experiment/experiment.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace teplo {

namespace {

double Finite(double v)
{
    if (!std::isfinite(v))
        RaiseNotFinite(v);
    return v;
}

double Quotient(double a, double b)
{
    if (b == 0)
        throw ArithmeticError("Ошибка: деление на ноль!");
    return Finite(a / b);
}

// 0 when the system does not tell.
std::uint64_t PhysicalMemory()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

} // namespace

void RaiseNotFinite(double v)
{
    if (std::isnan(v))
        throw ArithmeticError("Ошибка: операция не имеет определённого результата.");
    throw ArithmeticError("Ошибка: результат операции слишком велик.");
}

InteriorCoefficients MakeInteriorCoefficients(double aa, double h, double dt, double b)
{
    const double diffusion = Quotient(aa, Finite(h * h));
    const double denominator = Finite(Quotient(1, dt) + b);
    if (denominator == 0)
        throw ArithmeticError("Ошибка: деление на ноль!");
    return {diffusion, dt, denominator};
}

double FluxEnd(double inner, double q, double h, double k)
{
    return Finite(inner + Quotient(Finite(q * h), k));
}

double ExchangeEnd(double inner, double q, double hc, double h)
{
    const double hh = Finite(hc * h);
    return Quotient(Finite(inner + Finite(q * hh)), Finite(hh + 1));
}

std::array<std::vector<double>, 2> TExperiment::NewLayers(std::int32_t n)
{
    const std::uint64_t nodes = static_cast<std::uint64_t>(n) + 1;
    const std::uint64_t memory = PhysicalMemory();
    // The system grants more than it has and kills the program when the pages are
    // touched, so a need beyond the physical memory is refused in advance.
    const std::string refusal = "Недостаточно памяти для разбиения n = " + std::to_string(n) + ".";
    if (memory != 0 && 2 * nodes * sizeof(double) > memory)
        throw LayerAllocationError(refusal);
    try {
        return {std::vector<double>(nodes, 0.0), std::vector<double>(nodes, 0.0)};
    } catch (const std::bad_alloc&) {
        throw LayerAllocationError(refusal);
    } catch (const std::length_error&) {
        throw LayerAllocationError(refusal);
    }
}

double TExperiment::GetR() const
{
    return h_ > 0 ? (dt_ * aa_) / (h_ * h_) : -1;
}

double TExperiment::GetCur(std::int32_t i) const
{
    return i >= 0 && i <= n_ ? uCur_[static_cast<std::size_t>(i)] : -1;
}

double TExperiment::GetPrev(std::int32_t i) const
{
    return i >= 0 && i <= n_ ? uPrev_[static_cast<std::size_t>(i)] : -1;
}

void TExperiment::InitLayers(int& code)
{
    t_ = 0;
    FillPrev(0);
    CalcInitialLayer(code);
}

void TExperiment::NextLayer(int& code)
{
    CopyCurToPrev();
    CalcNewLayer(code);
    t_ = t_ + dt_;
}

void TExperiment::FillPrev(double v)
{
    std::fill(uPrev_.begin(), uPrev_.end(), v);
}

void TExperiment::CalcInitialLayer(int& code)
{
    code = 0;
    EvalGridInBatches(BoundSlot(SlotId::fi, 0), Grid(), 0, uCur_.size(), [&](std::size_t i, double value, int nodeCode) {
        uCur_[i] = value;
        KeepFirstCode(code, nodeCode);
    });
}

void TExperiment::CopyCurToPrev()
{
    uPrev_ = uCur_;
}

void TExperiment::CalcNewLayer(int& code)
{
    try {
        const double time = Finite(t_ + dt_);
        code = NewInterior(time);
        KeepFirstCode(code, NewEnd(LeftEnd(), time));
        KeepFirstCode(code, NewEnd(RightEnd(), time));
    } catch (const std::exception&) {
        // From the scheme's own arithmetic or from inside an evaluation alike.
        code = kStepFailed;
    }
}

int TExperiment::NewInterior(double time)
{
    if (uCur_.size() < 3)
        return 0; // no interior node
    FunctionSlot& f = BoundSlot(SlotId::f, time);
    const InteriorCoefficients k = MakeInteriorCoefficients(aa_, h_, dt_, b_);
    const int threads = InteriorThreads();
    if (threads > 1)
        return NewInteriorOnThreads(threads, time, k);
    // The interior nodes are 1 .. n - 1.
    const InteriorRun run = NewInteriorNodes(f, 1, uCur_.size() - 1, k);
    if (run.failure) {
        f.NoteLastNode(Grid().X(run.failedAt)); // not the end of its batch
        std::rethrow_exception(run.failure);
    }
    return run.code;
}

TExperiment::InteriorRun TExperiment::NewInteriorNodes(FunctionSlot& f, std::size_t first, std::size_t end,
                                                       const InteriorCoefficients& k)
{
    InteriorRun run;
    run.failedAt = first; // the node after the last computed, once a node fails
    try {
        EvalGridInBatches(f, Grid(), first, end - first, [&](std::size_t i, double source, int code) {
            uCur_[i] = InteriorNode(uPrev_[i - 1], uPrev_[i], uPrev_[i + 1], source, k);
            KeepFirstCode(run.code, code);
            run.failedAt = i + 1;
        });
    } catch (...) {
        run.failure = std::current_exception();
    }
    return run;
}

int TExperiment::InteriorThreads() const
{
    const SlotId f = SlotId::f;
    if (uCur_.size() < threadedFromNodes_ || uCur_.size() < 3 || Slot(f).textual())
        return 1;
    const int threads = layerThreads_ > 0 ? layerThreads_ : UsableLayerThreads();
    return static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(threads), uCur_.size() - 2));
}

int TExperiment::NewInteriorOnThreads(int threads, double time, const InteriorCoefficients& k)
{
    // Each thread takes a run of nodes with a copy of f of its own.
    FunctionSlot& f = SlotAt(SlotId::f);
    if (fCopies_.size() != static_cast<std::size_t>(threads) || fCopiesRevision_ != f.revision()) {
        fCopies_.assign(static_cast<std::size_t>(threads), f);
        fCopiesRevision_ = f.revision();
    }
    for (FunctionSlot& copy : fCopies_)
        BindProblem(copy, SlotId::f, time);
    const std::size_t interior = uCur_.size() - 2;
    std::vector<InteriorRun> runs(fCopies_.size());
    auto chunk = [&](int c) {
        const auto index = static_cast<std::size_t>(c);
        const std::size_t first = 1 + interior * index / runs.size();
        const std::size_t end = 1 + interior * (index + 1) / runs.size();
        runs[index] = NewInteriorNodes(fCopies_[index], first, end, k);
    };
    ForEachOnThreads(threads, chunk);

    // The first failure in node order stands, and the nodes from it on are left as
    // one thread leaves them: as they were on the previous layer.
    int code = 0;
    for (const InteriorRun& run : runs) {
        if (run.failure) {
            std::copy(uPrev_.begin() + static_cast<std::ptrdiff_t>(run.failedAt), uPrev_.end() - 1,
                      uCur_.begin() + static_cast<std::ptrdiff_t>(run.failedAt));
            f.NoteLastNode(Grid().X(run.failedAt));
            std::rethrow_exception(run.failure);
        }
        KeepFirstCode(code, run.code);
    }
    f.NoteLastNode(Grid().X(uCur_.size() - 2));
    return code;
}

int TExperiment::NewEnd(const EndNode& end, double time)
{
    int code = 0;
    switch (end.type) {
    case kTemperatureGiven:
        uCur_[end.node] = Calc(end.temperature, 0, time, code);
        break;
    case kFluxGiven: {
        const double q = Calc(end.flux, 0, time, code);
        uCur_[end.node] = FluxEnd(uCur_[end.inner], q, h_, end.k);
        break;
    }
    case kHeatExchange: {
        const double q = Calc(end.flux, 0, time, code);
        uCur_[end.node] = ExchangeEnd(uCur_[end.inner], q, end.hc, h_);
        break;
    }
    default:
        break; // an unknown kind leaves the end as it was
    }
    return code;
}

TExperiment::EndNode TExperiment::LeftEnd() const
{
    return {typeLeft_, SlotId::mu, SlotId::Q0, k0_, h0_, 0, 1};
}

TExperiment::EndNode TExperiment::RightEnd() const
{
    const auto n = static_cast<std::size_t>(n_);
    return {typeRight_, SlotId::nu, SlotId::QL, kL_, hL_, n, n - 1};
}

} // namespace teplo
