// An expression text through the compile operation of one function slot, then
// evaluated at a set of arguments by the slot (the textual road) and by the compiled
// program of its postfix (CompiledExpression), which must agree value for value,
// code for code and failure for failure; for u(x,0) its extremes the same way; then
// a few time steps on a small partition.
//
// Input: byte 0 picks the slot (bits 0-2), the decimal separator (bit 3) and the
// kinds of the two ends (bits 4-5, 6-7); byte 1 the problem's coefficients (bits 0-1)
// and the partition (bits 2-3). The rest is the expression up to the first line
// break, then one parameter value per line, put into the table's columns in order:
// a first round of values, and when lines remain, a second one evaluated again with
// the same compiled programs.

#include "engine/compiled_expression.h"
#include "engine/expression_text.h"
#include "engine/numbers.h"
#include "engine/param_table.h"
#include "experiment/experiment.h"
#include "fuzz_support.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace teplo;
using fuzz::Capture;
using fuzz::Outcome;
using fuzz::Require;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Coefficients {
    double aa, b, L;
};
constexpr Coefficients kCoefficients[] = {{1, 1, 10}, {2, 0, 1}, {0.25, -0.5, 0.3}, {1e-3, 1e5, 3.14}};

// Ordinary values, node positions, a negative zero, and extremes whose Real form
// is exponential or does not read back.
constexpr double kArguments[] = {0, 0.5, 1, -1, 3.14, 10, 1e-5, -0.0, 1e300, 5e-324};
constexpr double kTimes[] = {0, 0.1, 1e-5, 2.5};
constexpr std::int32_t kPartitions[] = {1, 2, 3, 5};

struct Input {
    SlotId slot = SlotId::f;
    char separator = ',';
    std::uint8_t typeLeft = 0, typeRight = 0;
    Coefficients coefficients{};
    std::int32_t n = 1;
    std::string expression;
    std::vector<std::string> values;
};

Input Decode(const std::uint8_t* data, std::size_t size)
{
    Input in;
    const std::uint8_t flags = data[0];
    const std::uint8_t model = data[1];
    in.slot = static_cast<SlotId>((flags & 7) % kSlotCount);
    in.separator = (flags & 8) ? '.' : ',';
    in.typeLeft = static_cast<std::uint8_t>(((flags >> 4) & 3) % 3);
    in.typeRight = static_cast<std::uint8_t>(((flags >> 6) & 3) % 3);
    in.coefficients = kCoefficients[model & 3];
    in.n = kPartitions[(model >> 2) & 3];

    const std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
    std::size_t start = 0;
    for (bool first = true; start <= rest.size(); first = false) {
        std::size_t end = rest.find('\n', start);
        if (end == std::string_view::npos)
            end = rest.size();
        std::string line(rest.substr(start, end - start));
        if (first)
            in.expression = std::move(line);
        else
            in.values.push_back(std::move(line));
        start = end + 1;
    }
    return in;
}

std::string (TExperiment::*CompileOf(SlotId id))(std::string_view)
{
    switch (id) {
    case SlotId::f: return &TExperiment::SetFuncF;
    case SlotId::mu: return &TExperiment::SetFuncMu;
    case SlotId::nu: return &TExperiment::SetFuncNu;
    case SlotId::fi: return &TExperiment::SetFuncFi;
    case SlotId::Q0: return &TExperiment::SetFuncQ0;
    case SlotId::QL: return &TExperiment::SetFuncQL;
    }
    return &TExperiment::SetFuncF;
}

// The values the experiment binds to the slot's variables, in their order.
std::vector<double> BoundValues(SlotId id, const TExperiment& e, double x, double t)
{
    const double a = std::sqrt(e.aa());
    switch (id) {
    case SlotId::f: return {x, t, e.L(), e.L(), a, e.b()};
    case SlotId::fi: return {x, e.L(), e.L(), a, e.b()};
    default: return {t, e.L(), e.L(), a, e.b()};
    }
}

Outcome Textual(TExperiment& e, SlotId id, double x, double t)
{
    return Capture([&](int& code) {
        switch (id) {
        case SlotId::f: return e.CalcF(x, t, code);
        case SlotId::fi: return e.CalcFi(x, code);
        case SlotId::mu: return e.CalcMu(t, code);
        case SlotId::nu: return e.CalcNu(t, code);
        case SlotId::Q0: return e.CalcQ0(t, code);
        case SlotId::QL: return e.CalcQL(t, code);
        }
        return 0.0;
    });
}

// The compiled program of a slot with one of its variables (or none) as the node
// variable. The values it is not to use are NaNs, so that using one shows.
class CompiledRoad {
public:
    CompiledRoad(const FunctionSlot& slot, std::string_view nodeVariable)
        : node_(IndexInList(nodeVariable, slot.varNames())),
          program_(Compile(slot.postfix(), slot.varNames(), nodeVariable))
    {
    }

    double Value(const ParamTable& table, std::vector<double> values, int& code)
    {
        double x = kNaN;
        if (node_ >= 0) {
            x = values[static_cast<std::size_t>(node_)];
            values[static_cast<std::size_t>(node_)] = kNaN;
        }
        program_.BindLayer(table, values);
        return program_.Eval(x, code);
    }

    Outcome At(const ParamTable& table, const std::vector<double>& values)
    {
        return Capture([&](int& code) { return Value(table, values, code); });
    }

private:
    int node_;
    CompiledExpression program_;
};

struct Point {
    double x, t;
};

// Every argument once, for f at each time in turn, and every time at one node;
// layers outer, nodes inner, so a program bound to one layer serves several nodes.
std::vector<Point> PointsOf(SlotId id)
{
    std::vector<Point> points;
    if (id != SlotId::f) {
        for (double v : kArguments)
            points.push_back({v, v});
        return points;
    }
    constexpr std::size_t kTimeCount = std::size(kTimes);
    for (std::size_t k = 0; k < kTimeCount; ++k) {
        points.push_back({0.5, kTimes[k]});
        for (std::size_t i = k; i < std::size(kArguments); i += kTimeCount)
            points.push_back({kArguments[i], kTimes[k]});
    }
    return points;
}

void CompareRoads(TExperiment& e, const ParamTable& table, SlotId id, std::vector<CompiledRoad>& roads)
{
    for (const Point& p : PointsOf(id)) {
        const Outcome want = Textual(e, id, p.x, p.t);
        for (std::size_t r = 0; r < roads.size(); ++r) {
            const Outcome got = roads[r].At(table, BoundValues(id, e, p.x, p.t));
            Require(want == got, "compiled road " + std::to_string(r) + " gave " + got.Describe() +
                                     ", the texts " + want.Describe() + " at x = " + RealForm(p.x) +
                                     ", t = " + RealForm(p.t));
        }
    }
}

// The round's values into the parameter columns, in order; false when none is left.
bool PutValues(ParamTable& table, const std::vector<std::string>& values, std::size_t& next)
{
    if (next >= values.size())
        return false;
    for (int col = 1; col < table.ColCount() && next < values.size(); ++col)
        table.SetCell(col, 1, values[next++]);
    return true;
}

// FiExtreme as the experiment does it, over the compiled program of u(x,0).
template <class Better>
Outcome CompiledExtreme(TExperiment& e, const ParamTable& table, Better better)
{
    CompiledRoad fi(e.Slot(SlotId::fi), "x");
    return Capture([&](int& code) {
        double x = 0;
        double result = fi.Value(table, BoundValues(SlotId::fi, e, x, 0), code);
        for (std::int32_t k = 1; k <= e.n(); ++k) {
            x += e.h();
            int nodeCode = 0;
            const double v = fi.Value(table, BoundValues(SlotId::fi, e, x, 0), nodeCode);
            if (better(v, result))
                result = v;
            KeepFirstCode(code, nodeCode);
        }
        return result;
    });
}

void CompareExtremes(TExperiment& e, const ParamTable& table)
{
    const Outcome maxFi = Capture([&](int& code) { return e.MaxFi(code); });
    const Outcome minFi = Capture([&](int& code) { return e.MinFi(code); });
    const Outcome maxCompiled = CompiledExtreme(e, table, [](double v, double best) { return v > best; });
    const Outcome minCompiled = CompiledExtreme(e, table, [](double v, double best) { return v < best; });
    Require(maxFi == maxCompiled, "MaxFi " + maxFi.Describe() + ", compiled " + maxCompiled.Describe());
    Require(minFi == minCompiled, "MinFi " + minFi.Describe() + ", compiled " + minCompiled.Describe());
}

void RunSteps(TExperiment& e)
{
    try {
        int code = 0;
        e.InitLayers(code);
    } catch (const EngineError&) {
        return; // the window reports it and does not start
    }
    for (int step = 0; step < 2; ++step) {
        int code = 0;
        const double before = e.t();
        e.NextLayer(code);
        Require(code >= 0 && code <= 4, "NextLayer code " + std::to_string(code));
        Require(e.t() == before + e.dt(), "NextLayer did not advance t by dt");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const Input in = Decode(data, size);
    SetDecimalSeparator(in.separator);

    PlainParamTable table;
    InitParamTable(table);
    TExperiment e(table);
    e.SetAa(in.coefficients.aa);
    e.SetB(in.coefficients.b);
    e.SetL(in.coefficients.L);
    e.SetN(in.n);
    e.SetTypeLeft(in.typeLeft);
    e.SetTypeRight(in.typeRight);

    const std::string message = (e.*CompileOf(in.slot))(in.expression);
    if (fuzz::IsValidUtf8(in.expression))
        fuzz::RequireUtf8(message, "compile message");
    std::vector<CompiledRoad> roads;
    for (const char* node : {"x", "t"})
        roads.emplace_back(e.Slot(in.slot), node);
    std::size_t next = 0;
    PutValues(table, in.values, next);
    CompareRoads(e, table, in.slot, roads);
    if (PutValues(table, in.values, next))
        CompareRoads(e, table, in.slot, roads);

    if (in.slot == SlotId::fi)
        CompareExtremes(e, table);
    RunSteps(e);
    return 0;
}
