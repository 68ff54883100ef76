// An expression text through the compile operation of one function slot of two
// experiments sharing one parameter table: one evaluates by the compiled programs,
// as the program does, the other by the textual reference road (the postfix texts
// with the values substituted). Both must agree value for value, code for code and
// failure for failure: at a set of arguments, for u(x,0) in its extremes, and in the
// initial layer and two time steps on a small partition, node for node.
//
// Input: byte 0 picks the slot (bits 0-2), the decimal separator (bit 3) and the
// kinds of the two ends (bits 4-5, 6-7); byte 1 the problem's coefficients (bits 0-1)
// and the partition (bits 2-3). The rest is the expression up to the first line
// break, then one parameter value per line, put into the table's columns in order:
// a first round of values, and when lines remain, a second one evaluated again with
// the same compiled programs.

#include "engine/numbers.h"
#include "engine/param_table.h"
#include "experiment/experiment.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace teplo;
using fuzz::Capture;
using fuzz::Outcome;
using fuzz::Require;

struct Coefficients {
    double aa, b, L;
};
constexpr Coefficients kCoefficients[] = {{1, 1, 10}, {2, 0, 1}, {0.25, -0.5, 0.3}, {1e-3, 1e5, 3.14}};
constexpr std::int32_t kPartitions[] = {1, 2, 3, 5};

// Ordinary values, node positions, a negative zero, and extremes whose Real form
// is exponential or does not read back.
constexpr double kArguments[] = {0, 0.5, 1, -1, 3.14, 10, 1e-5, -0.0, 1e300, 5e-324};
constexpr double kTimes[] = {0, 0.1, 1e-5, 2.5};
constexpr int kSteps = 2;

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

std::string CompileSlot(TExperiment& e, SlotId id, std::string_view text)
{
    switch (id) {
    case SlotId::f: return e.SetFuncF(text);
    case SlotId::mu: return e.SetFuncMu(text);
    case SlotId::nu: return e.SetFuncNu(text);
    case SlotId::fi: return e.SetFuncFi(text);
    case SlotId::Q0: return e.SetFuncQ0(text);
    case SlotId::QL: return e.SetFuncQL(text);
    }
    return {};
}

Outcome Evaluation(TExperiment& e, SlotId id, double x, double t)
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

// The experiment of the program and its textual reference, set up alike.
struct Pair {
    TExperiment compiled;
    TExperiment reference;

    Pair(ParamTable& table, const Input& in) : compiled(table), reference(table)
    {
        reference.SetTextualEvaluation(true);
        for (TExperiment* e : {&compiled, &reference}) {
            e->SetAa(in.coefficients.aa);
            e->SetB(in.coefficients.b);
            e->SetL(in.coefficients.L);
            e->SetN(in.n);
            e->SetTypeLeft(in.typeLeft);
            e->SetTypeRight(in.typeRight);
        }
    }

    // Both outcomes of one evaluation, which must be the same.
    template <class Eval>
    void Compare(const std::string& what, Eval eval)
    {
        const Outcome got = eval(compiled);
        const Outcome want = eval(reference);
        Require(got == want, what + ": compiled " + got.Describe() + ", textual " + want.Describe());
    }

    void CompareLayers(const std::string& when)
    {
        Require(fuzz::SameDouble(compiled.t(), reference.t()), when + ": t differs");
        for (std::int32_t i = 0; i <= compiled.n(); ++i)
            Require(fuzz::SameDouble(compiled.GetCur(i), reference.GetCur(i)),
                    when + ": node " + std::to_string(i) + " compiled " + fuzz::Hex(compiled.GetCur(i)) + ", textual " +
                        fuzz::Hex(reference.GetCur(i)));
    }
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

void CompareEvaluations(Pair& pair, SlotId id)
{
    for (const Point& p : PointsOf(id))
        pair.Compare("at x = " + RealForm(p.x) + ", t = " + RealForm(p.t),
                     [&](TExperiment& e) { return Evaluation(e, id, p.x, p.t); });
}

void CompareExtremes(Pair& pair)
{
    pair.Compare("MaxFi", [](TExperiment& e) { return Capture([&](int& code) { return e.MaxFi(code); }); });
    pair.Compare("MinFi", [](TExperiment& e) { return Capture([&](int& code) { return e.MinFi(code); }); });
}

void CompareSteps(Pair& pair)
{
    const auto init = [](TExperiment& e) {
        return Capture([&](int& code) {
            e.InitLayers(code);
            return 0.0;
        });
    };
    const Outcome initial = init(pair.compiled);
    const Outcome reference = init(pair.reference);
    Require(initial == reference, "InitLayers: compiled " + initial.Describe() + ", textual " + reference.Describe());
    if (!initial.failure.empty())
        return;  // the window reports it and does not start
    pair.CompareLayers("initial layer");
    for (int step = 1; step <= kSteps; ++step) {
        const std::string when = "step " + std::to_string(step);
        pair.Compare(when, [](TExperiment& e) {
            return Capture([&](int& code) {
                e.NextLayer(code);
                return 0.0;
            });
        });
        pair.CompareLayers(when);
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const Input in = Decode(data, size);
    SetDecimalSeparator(in.separator);

    PlainParamTable table;
    InitParamTable(table);
    Pair pair(table, in);

    const std::string message = CompileSlot(pair.compiled, in.slot, in.expression);
    const std::string again = CompileSlot(pair.reference, in.slot, in.expression);
    Require(message == again, "the same text compiles with \"" + message + "\", then \"" + again + "\"");
    if (fuzz::IsValidUtf8(in.expression))
        fuzz::RequireUtf8(message, "compile message");

    std::size_t next = 0;
    PutValues(table, in.values, next);
    CompareEvaluations(pair, in.slot);
    if (PutValues(table, in.values, next))
        CompareEvaluations(pair, in.slot);

    if (in.slot == SlotId::fi)
        CompareExtremes(pair);
    CompareSteps(pair);
    return 0;
}
