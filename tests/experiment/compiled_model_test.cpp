// The model on its compiled road against the same model on the textual reference road:
// generated experiments stepped side by side must give the same layers bit for bit, the
// same codes and the same failures.

#include "engine/errors.h"
#include "engine/numbers.h"
#include "engine/param_table.h"
#include "experiment/experiment.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace teplo {
namespace {

// The problem of one generated experiment.
struct Problem {
    double aa, b, L, dt, k0, kL, h0, hL;
    std::int32_t n;
    std::uint8_t typeLeft, typeRight;
    std::array<std::string, kSlotCount> texts;  // in SlotId order
    std::map<std::string, std::string> params;
};

class ProblemGenerator {
public:
    // The engine's sequence is fixed by the standard, and the picks use a plain remainder instead
    // of library distributions, whose results may differ between implementations. A seed therefore
    // fixes the stream of draws.
    explicit ProblemGenerator(std::uint64_t seed) : gen_(seed) {}

    // Each field consumes draws from one stream, so adding, removing or reordering a pick changes
    // all the experiments that follow it.
    Problem Next()
    {
        Problem p;
        p.aa = Pick({1, 0.5, 2, 0, 1e300});
        p.b = Pick({1, 0, -0.5, 3, -300});
        p.L = Pick({10, 1, 3.14, 0.25});
        // Pick works on doubles; the listed counts are whole numbers, so the cast loses nothing.
        p.n = static_cast<std::int32_t>(Pick({1, 2, 3, 7, 20, 50, 300, 600}));
        const double h = p.L / p.n;
        // Mostly stable steps; sometimes one that fails: zero, 1/dt overflowing, 1/dt + b = 0.
        p.dt = Chance(85) ? 0.4 * h * h / (p.aa > 0 && p.aa < 10 ? p.aa : 1) : Pick({0, 1e-310, 1 / 300.0, 2});
        // 1e-320 is subnormal, below the smallest normal double of about 2.2e-308.
        p.k0 = Pick({0.6, 1, 0, 1e-320});
        p.kL = Pick({0.6, 2, 0});
        p.h0 = Pick({0.6, 1e10, 0});
        p.hL = Pick({0.6, 3});
        // Listing 0, 1 and 2 twice is a weight: the odd kind 5 comes up about once in seven.
        p.typeLeft = static_cast<std::uint8_t>(Pick({0, 1, 2, 0, 1, 2, 5}));
        p.typeRight = static_cast<std::uint8_t>(Pick({0, 1, 2, 0, 1, 2, 7}));
        for (std::size_t s = 0; s < p.texts.size(); ++s) {
            // Atoms offer x just to f and fi. The other slots can still receive it through kPlain
            // or the ready-made texts in Text.
            const bool hasX = s == static_cast<std::size_t>(SlotId::f) || s == static_cast<std::size_t>(SlotId::fi);
            p.texts[s] = Chance(30) ? PickText(kPlain) : Text(hasX, 3);
        }
        // The values mix both decimal separators with a word and an empty cell, so that conversion
        // failures are met as well as numbers.
        p.params = {{"c", PickText({"2,5", "0", "-1", "1E-5", "3.5"})},
                    {"d", PickText({"0,5", "7", "1E300", "-2"})},
                    {"k", PickText({"1", "abc", "", "0,25"})}};
        return p;
    }

    // A change of the table between steps: a value, a bad value, or a lost parameter.
    std::function<void(ParamTable&)> TableChange()
    {
        // Column and value are drawn here, before the function is returned. The returned function
        // draws nothing, so applying it to two tables makes the same change in both.
        const int column = 1 + static_cast<int>(gen_() % 3);
        const std::string value = PickText({"1,5", "0", "abc", "-3", "1E-300"});
        if (Chance(10))
            return [](ParamTable& t) { InitParamTable(t); };
        return [column, value](ParamTable& t) { t.SetCell(column, 1, value); };
    }

    // The remainder runs from 0 to 99, so Chance(85) holds for 0 to 84.
    bool Chance(int percent) { return static_cast<int>(gen_() % 100) < percent; }

private:
    std::string Text(bool hasX, int depth)
    {
        if (depth == 0 || Chance(20))
            return Atom(hasX);
        switch (gen_() % 10) {
        case 0: return PickText(kFunctions) + "(" + Text(hasX, depth - 1) + ")";
        case 1: return Text(hasX, depth - 1) + "/(" + Atom(hasX) + "-" + Atom(hasX) + ")";      // code 1 at places
        case 2: return "(" + Atom(hasX) + "-" + Atom(hasX) + ")^" + Atom(hasX);                 // code 4 at places
        case 3: return "exp(" + Text(hasX, depth - 1) + "*" + PickText({"100", "1000"}) + ")";  // too large
        case 4: return PickText({"x^-1", "2(x)", "zz*t", "ln(t-0,001)", "sqrt(x-1)"});          // 3, 3, lost, 2, 2
        default: return "(" + Text(hasX, depth - 1) + ")" + PickText(kOperators) + Text(hasX, depth - 1);
        }
    }

    std::string Atom(bool hasX)
    {
        const auto r = gen_() % 100;
        // Out of 100 draws, 35 give a number, 50 a variable and 15 a table parameter.
        if (r < 35)
            return PickText({"0", "1", "2", "0,5", "0.5", "3,14", "10", "0,001"});
        // Repeated names are weights: x is three of the eight choices where it is allowed.
        if (r < 85)
            return PickText(hasX ? std::vector<std::string>{"x", "x", "x", "t", "l", "L", "a", "b"}
                                 : std::vector<std::string>{"t", "t", "l", "L", "a", "b"});
        return PickText({"c", "d", "k"});
    }

    // The list must not be empty, since its size is the divisor.
    double Pick(const std::vector<double>& from) { return from[gen_() % from.size()]; }
    std::string PickText(const std::vector<std::string>& from) { return from[gen_() % from.size()]; }

    const std::vector<std::string> kPlain = {
        "0,6", "x", "0,3*sin(3,14*x/l)+0,1*x+0,1", "c*sin(x)*exp(-t)+x^2/l", "f2(x/l*2-1)", "t", "d*t", "sin(x"};
    const std::vector<std::string> kOperators = {"+", "-", "*", "/", "^"};
    const std::vector<std::string> kFunctions = {"sin",    "cos", "abs", "tg", "ctg",  "arctg", "arcctg", "arcsin",
                                                 "arccos", "exp", "ln",  "lg", "sqrt", "f1",    "f2",     "f3"};
    std::mt19937_64 gen_;
};

// What an operation of the model gave: a code, or the failure it raised.
struct Outcome {
    int code = 0;
    std::string failure;  // the failure's type, then its text
    // Both fields are compared, so after equal failures the codes left behind must agree too.
    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Outcome& o)
{
    return os << "{code " << o.code << ", " << o.failure << "}";
}

// Turns the three engine failures into comparable text. An exception of an unrelated type passes
// through and fails the test instead of being counted as an outcome.
template <class F>
Outcome Capture(F run)
{
    Outcome out;
    try {
        run(out.code);
    } catch (const ConversionError& e) {
        out.failure = std::string("ConversionError: ") + e.what();
    } catch (const MissingParameterError& e) {
        out.failure = std::string("MissingParameterError: ") + e.what();
    } catch (const ArithmeticError& e) {
        out.failure = std::string("ArithmeticError: ") + e.what();
    }
    return out;
}

// Hexadecimal form shows the exact value, so two doubles that differ in the last bit print
// differently; 0.5 gives "1p-1".
std::string Bits(double v)
{
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::hex);
    // to_chars writes no terminating zero, so the string is bounded by the returned pointer.
    return std::string(buf, r.ptr);
}

// One model with its own table, on the road it is given.
struct Side {
    // The members are built before this body runs, so the table is filled after the model is
    // already bound to it. The road is chosen before the texts are set.
    Side(const Problem& p, bool textual)
    {
        InitParamTable(table);
        model.SetTextualEvaluation(textual);
        model.SetAa(p.aa);
        model.SetB(p.b);
        model.SetL(p.L);
        model.SetN(p.n);
        model.SetDt(p.dt);
        model.SetK0(p.k0);
        model.SetKL(p.kL);
        model.SetH0(p.h0);
        model.SetHL(p.hL);
        model.SetTypeLeft(p.typeLeft);
        model.SetTypeRight(p.typeRight);
        using Setter = std::string (TExperiment::*)(std::string_view);
        // The order must match SlotId, because the loop below uses one index for both the setter
        // and the text.
        const Setter setters[] = {&TExperiment::SetFuncF,  &TExperiment::SetFuncMu, &TExperiment::SetFuncNu,
                                  &TExperiment::SetFuncFi, &TExperiment::SetFuncQ0, &TExperiment::SetFuncQL};
        // The replies are kept, not required to be empty: a generated text may be refused,
        // provided both roads refuse it with the same message.
        for (std::size_t s = 0; s < p.texts.size(); ++s)
            messages.push_back((model.*setters[s])(p.texts[s]));
        for (const auto& [name, value] : p.params) {
            // A parameter for which the table gives no positive column is skipped.
            const int column = ParamColumn(table, name);
            if (column > 0)
                table.SetCell(column, 1, value);
        }
    }

    // Comparing bit patterns is stricter than == on doubles: 0.0 and -0.0 differ, while a NaN
    // equals another with the same bits. Two entries per node plus the time make 43 entries for 21
    // nodes.
    std::vector<std::uint64_t> Layers() const
    {
        std::vector<std::uint64_t> bits;
        for (std::int32_t i = 0; i < model.GetCount(); ++i) {
            bits.push_back(std::bit_cast<std::uint64_t>(model.GetPrev(i)));
            bits.push_back(std::bit_cast<std::uint64_t>(model.GetCur(i)));
        }
        bits.push_back(std::bit_cast<std::uint64_t>(model.t()));
        return bits;
    }

    // Declared before the model, so that it is constructed first and destroyed last.
    PlainParamTable table;
    TExperiment model{table};
    std::vector<std::string> messages;
};

// Runs an operation on both sides and compares what it gave and the state it left.
class SideBySide {
public:
    // The body uses name_ because the parameter has been moved from.
    SideBySide(const Problem& p, std::string name) : reference_(p, true), compiled_(p, false), name_(std::move(name))
    {
        EXPECT_TRUE(reference_.model.textualEvaluation());
        EXPECT_FALSE(compiled_.model.textualEvaluation());
        EXPECT_EQ(reference_.messages, compiled_.messages) << name_;
    }

    // op(model, code) on both; true when both gave the same outcome and state.
    bool Compare(const std::string& what, const std::function<double(TExperiment&, int&)>& op)
    {
        double referenceValue = 0, compiledValue = 0;
        const Outcome want = Capture([&](int& code) { referenceValue = op(reference_.model, code); });
        const Outcome got = Capture([&](int& code) { compiledValue = op(compiled_.model, code); });
        EXPECT_EQ(want, got) << name_ << ", " << what;
        const bool sameValue = !want.failure.empty() || std::bit_cast<std::uint64_t>(referenceValue) ==
                                                            std::bit_cast<std::uint64_t>(compiledValue);
        EXPECT_TRUE(sameValue) << name_ << ", " << what << ": " << Bits(referenceValue) << " vs "
                               << Bits(compiledValue);
        const bool sameLayers = reference_.Layers() == compiled_.Layers();
        EXPECT_TRUE(sameLayers) << name_ << ", " << what;
        ++seen[want.failure.empty() ? "code " + std::to_string(want.code)
                                    : want.failure.substr(0, want.failure.find(':'))];
        return want == got && sameValue && sameLayers;
    }

    // The compiled side's layers split among threads from the smallest layer on.
    void SplitCompiledLayers(int threads) { compiled_.model.SetLayerThreads(threads, 0); }

    // The same function is applied to both tables, so it must not draw random values itself, or
    // the two sides would drift apart.
    void ChangeTables(const std::function<void(ParamTable&)>& change)
    {
        change(reference_.table);
        change(compiled_.table);
    }

    static inline std::map<std::string, int> seen;  // outcomes met over all experiments

private:
    Side reference_;
    Side compiled_;
    std::string name_;
};

class CompiledModelTest : public ::testing::Test {
protected:
    // The separator is global state. Setting it before and after each test keeps one that ends
    // early from affecting the next.
    void SetUp() override { SetDecimalSeparator(','); }
    void TearDown() override { SetDecimalSeparator(','); }
};

TEST_F(CompiledModelTest, StepsAsTheTextualRoadDoesOnGeneratedExperiments)
{
    ProblemGenerator g(20240612);
    SideBySide::seen.clear();
    // Returning the time makes Compare check it as the value of the step.
    const auto step = [](TExperiment& e, int& code) {
        e.NextLayer(code);
        return e.t();
    };
    for (int e = 0; e < 300; ++e) {
        const Problem p = g.Next();
        SideBySide both(p, "experiment " + std::to_string(e));
        // Experiments 4, 9, 14 and so on switch after the sides are built, so their texts and
        // cells were entered under the comma but are used under the point.
        if (e % 5 == 4)
            SetDecimalSeparator('.');
        // The chain stops at the first difference. InitLayers comes last because the steps below
        // continue from the layers it prepares.
        bool same = both.Compare("MaxFi", [](TExperiment& m, int& code) { return m.MaxFi(code); }) &&
                    both.Compare("MinFi", [](TExperiment& m, int& code) { return m.MinFi(code); }) &&
                    both.Compare("CalcF", [](TExperiment& m, int& code) { return m.CalcF(m.L() / 3, 0.25, code); }) &&
                    both.Compare("CalcQL", [](TExperiment& m, int& code) { return m.CalcQL(0.25, code); }) &&
                    both.Compare("InitLayers", [](TExperiment& m, int& code) {
                        m.InitLayers(code);
                        return m.t();
                    });
        for (int s = 1; same && s <= 12; ++s) {
            // Steps 4, 8 and 12 may be preceded by a table change, and MaxFi is compared at once
            // so that a difference shows before the next layer.
            if (s % 4 == 0 && g.Chance(50)) {
                both.ChangeTables(g.TableChange());
                same = both.Compare("MaxFi after a change of the table",
                                    [](TExperiment& m, int& code) { return m.MaxFi(code); });
            }
            same = same && both.Compare("step " + std::to_string(s), step);
        }
        // Restored ahead of the assertion, which leaves the test on failure, and ahead of the next
        // experiment, whose texts are entered under the comma.
        SetDecimalSeparator(',');
        ASSERT_TRUE(same) << "experiment " << e;
    }
    // The experiments reach every outcome, so the comparisons above cover each.
    for (const char* outcome : {"code 0", "code 1", "code 2", "code 3", "code 4", "ConversionError",
                                "MissingParameterError", "ArithmeticError"})
        EXPECT_GT(SideBySide::seen[outcome], 5) << outcome;
}

// The parts of f and u(x,0) kept per node must follow every change between layers:
// of a parameter, L, n, a, b, the separator or a kind of end, on one thread and with
// the layers split among three. The texts meet codes and
// failures inside the kept parts at chosen nodes: with h = 0,5, x = 2,5 is node 5, and
// exp(x*400) overflows from node 4 on.
TEST_F(CompiledModelTest, KeptPartsFollowEveryChangeBetweenLayers)
{
    ProblemGenerator g(20250101);
    SideBySide::seen.clear();
    const std::vector<std::string> sources = {
        "c*sin(x)*exp(-t)+x^2/l", "1/(x-2,5)*t+x/L", "(x-2,5)^0*t",       "ln(x-2,5+t)", "exp(x*d)*t",
        "sqrt(x-a-b)*exp(-t)+c",  "x*t+sin(x*L)/l",  "arcsin(x/L)*t+k*x",
    };
    const std::vector<std::string> initials = {"f2(x/l*2-1)", "1/(x-2,5)", "x^2/l+c", "exp(x*d)"};
    using Change = std::function<void(TExperiment&, int&)>;
    const std::vector<std::pair<std::string, Change>> changes = {
        {"L", [](TExperiment& m, int&) { m.SetL(m.L() == 10 ? 5 : 10); }},
        {"n",
         [](TExperiment& m, int& code) {
             m.SetN(m.n() == 20 ? 40 : 20);
             m.InitLayers(code);
         }},
        {"aa", [](TExperiment& m, int&) { m.SetAa(m.aa() == 1 ? 0.5 : 1); }},
        {"b", [](TExperiment& m, int&) { m.SetB(m.b() + 1); }},
        {"kind", [](TExperiment& m, int&) { m.SetTypeLeft(static_cast<std::uint8_t>((m.typeLeft() + 1) % 3)); }},
        {"separator", nullptr},  // global: changed once, for both sides
    };
    for (int e = 0; e < 80; ++e) {
        Problem p = g.Next();
        p.aa = 1, p.b = 1, p.L = 10, p.n = 20, p.dt = 0.001;
        p.texts[static_cast<std::size_t>(SlotId::f)] = sources[static_cast<std::size_t>(e) % sources.size()];
        p.texts[static_cast<std::size_t>(SlotId::fi)] = initials[static_cast<std::size_t>(e / 8) % initials.size()];
        SideBySide both(p, "experiment " + std::to_string(e));
        if (e % 2)
            both.SplitCompiledLayers(3);
        bool same = both.Compare("InitLayers", [](TExperiment& m, int& code) {
            m.InitLayers(code);
            return m.t();
        });
        for (int s = 1; same && s <= 10; ++s) {
            std::string what = "step " + std::to_string(s);
            if (g.Chance(40)) {
                both.ChangeTables(g.TableChange());
                what += " after a change of the table";
            }
            const auto& [name, change] = changes[static_cast<std::size_t>(e + s) % changes.size()];
            if (!change)
                SetDecimalSeparator(DecimalSeparator() == ',' ? '.' : ',');
            same = both.Compare(what + " after a change of " + name, [&change](TExperiment& m, int& code) {
                if (change)
                    change(m, code);
                if (code == 0)
                    m.NextLayer(code);
                return m.t();
            });
        }
        SetDecimalSeparator(',');
        ASSERT_TRUE(same) << "experiment " << e;
    }
    for (const char* outcome : {"code 0", "code 1", "code 2", "code 4", "ConversionError", "ArithmeticError"})
        EXPECT_GT(SideBySide::seen[outcome], 3) << outcome;
}

}  // namespace
}  // namespace teplo
