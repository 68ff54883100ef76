#include "engine/compiled_expression.h"
#include "engine/compiled_rounding.h"
#include "engine/errors.h"
#include "engine/evaluate.h"
#include "engine/expression_text.h"
#include "engine/numbers.h"
#include "engine/param_table.h"
#include "engine/postfix.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace teplo {
namespace {

constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Bitwise equality, so 0.0 and -0.0 differ, but two NaNs count as equal whatever their payloads.
bool SameDouble(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b)); }

// Hexadecimal form shows the double exactly, so values one unit in the last place apart look
// different in a message.
std::string Bits(double v)
{
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::hex);
    return std::string(buf, r.ptr);
}

// ---------------------------------------------------------------- rounding

// What a rounding gives: a double, or the text of the failure it raises.
struct Rounded {
    double value = 0;
    std::string failure;
};

// Turns a ConversionError into data so that two roundings can be compared even when both fail.
// Another exception passes through and fails the test.
template <class F>
Rounded RoundWith(F round, double v)
{
    try {
        return {round(v), {}};
    } catch (const ConversionError& e) {
        return {0, e.what()};
    }
}

class RoundingComparison {
public:
    void Check(double v)
    {
        for (double s : {v, -v}) {
            ++checked_;
            const Rounded want = RoundWith([](double d) { return RoundTo15(d); }, s);
            const Rounded got = RoundWith([](double d) { return RoundTo15Fast(d); }, s);
            if (want.failure != got.failure || !SameDouble(want.value, got.value)) {
                if (mismatches_.size() < 10)
                    mismatches_.push_back(Bits(s) + ": " + Bits(want.value) + want.failure + " vs " + Bits(got.value) +
                                          got.failure);
                ++mismatched_;
            }
        }
    }
    // The double nearest to the decimal text, and its neighbours up to `ulps` away.
    void CheckAround(const std::string& decimal, int ulps)
    {
        double v = 0;
        std::from_chars(decimal.data(), decimal.data() + decimal.size(), v);
        double up = v, down = v;
        Check(v);
        for (int i = 0; i < ulps; ++i) {
            up = std::nextafter(up, kInf);
            down = std::nextafter(down, 0.0);
            Check(up);
            Check(down);
        }
    }
    void ExpectNone() const
    {
        EXPECT_EQ(mismatched_, 0) << testing::PrintToString(mismatches_);
        EXPECT_GT(checked_, 0);
    }

private:
    long checked_ = 0, mismatched_ = 0;
    std::vector<std::string> mismatches_;
};

// The first digit is drawn from 1 to 9, so the number has exactly count significant digits,
// without a leading zero that would shift the place where rounding cuts.
std::string Digits(std::mt19937_64& gen, int count)
{
    std::string d(1, static_cast<char>('1' + gen() % 9));
    for (int i = 1; i < count; ++i)
        d += static_cast<char>('0' + gen() % 10);
    return d;
}

TEST(RoundTo15Fast, EqualsRoundTo15OnRandomDoublesOfEveryExponent)
{
    std::mt19937_64 gen(20240611);
    RoundingComparison cmp;
    for (int i = 0; i < 600'000; ++i)
        cmp.Check(std::bit_cast<double>(gen()));  // NaNs and infinities included
    for (int i = 0; i < 600'000; ++i) {
        // Uniform mantissas in the decades the fast path handles and just beyond.
        const double mantissa = 1 + static_cast<double>(gen() >> 11) * 0x1p-53 * 9;
        cmp.Check(mantissa * std::pow(10.0, static_cast<int>(gen() % 50) - 10));
    }
    cmp.ExpectNone();
}

TEST(RoundTo15Fast, EqualsRoundTo15NearHalfwayAndAtExactTies)
{
    std::mt19937_64 gen(77);
    RoundingComparison cmp;
    // Sixteen digits ending in 5: halfway between two 15-digit decimals.
    for (int i = 0; i < 150'000; ++i)
        cmp.CheckAround(Digits(gen, 15) + "5e" + std::to_string(static_cast<int>(gen() % 60) - 30), 2);
    // Exact ties: N + 0.5 with 15-digit N, and 16-digit integers ending in 5, are doubles.
    for (int i = 0; i < 100'000; ++i) {
        // N is below 10^15, hence below 2^50, where doubles are at most 1/8 apart, so the half is
        // held exactly.
        cmp.CheckAround(Digits(gen, 15) + ".5", 1);
        // The leading digit stops at 8 to keep the integer exact: the largest, 8999999999999995,
        // is below 2^53 = 9007199254740992, while a leading 9 could pass it.
        cmp.CheckAround(std::to_string(1 + gen() % 8) + Digits(gen, 14) + "5", 1);
    }
    cmp.ExpectNone();
}

TEST(RoundTo15Fast, EqualsRoundTo15AtDecadeBoundsSubnormalsAndExtremes)
{
    std::mt19937_64 gen(5);
    RoundingComparison cmp;
    for (int e = -330; e <= 310; ++e) {
        const std::string exp = "e" + std::to_string(e);
        cmp.CheckAround("1" + exp, 3);
        cmp.CheckAround("9.999999999999995" + exp, 3);  // rounds up into the next decade
        cmp.CheckAround("9.99999999999999" + exp, 3);
    }
    for (int i = 0; i < 150'000; ++i)
        cmp.Check(std::bit_cast<double>(gen() & 0x000f'ffff'ffff'ffffULL));  // subnormal
    double v = 0;
    for (int i = 0; i < 2000; ++i)
        cmp.Check(v = std::nextafter(v, 1.0));
    v = kMax;
    for (int i = 0; i < 100'000; ++i)
        cmp.Check(v = std::nextafter(v, 0.0));  // the top of the range fails to read back
    cmp.Check(0.0);
    cmp.ExpectNone();
    EXPECT_FALSE(std::signbit(RoundTo15Fast(-0.0)));
}

// ---------------------------------------------------------------- evaluation

// What one evaluation gives: a value and a code, or the failure it raises.
struct Outcome {
    double value = 0;
    int code = 0;
    std::string failure;  // the failure's type, then its text
};

std::string Failure(const char* type, const std::exception& e) { return std::string(type) + ": " + e.what(); }

// The evaluation writes its code straight into the outcome, so a code set before an exception is
// kept and compared too, while the value stays 0.
template <class F>
Outcome Capture(F eval)
{
    Outcome out;
    try {
        out.value = eval(out.code);
    } catch (const ConversionError& e) {
        out.failure = Failure("ConversionError", e);
    } catch (const MissingParameterError& e) {
        out.failure = Failure("MissingParameterError", e);
    } catch (const ArithmeticError& e) {
        out.failure = Failure("ArithmeticError", e);
    }
    return out;
}

// The code counts even when there is a failure, and the failure text must match in full, which
// also ties down the operand or name it mentions.
bool operator==(const Outcome& a, const Outcome& b)
{
    return a.failure == b.failure && a.code == b.code && SameDouble(a.value, b.value);
}

std::ostream& operator<<(std::ostream& os, const Outcome& o)
{
    return os << "{" << Bits(o.value) << ", code " << o.code << ", " << o.failure << "}";
}

// The textual road, as a function slot takes it.
Outcome EvaluateAsText(const TMyQueue& postfix, const ParamTable& table, const std::vector<std::string>& names,
                       const std::vector<double>& values)
{
    return Capture([&](int& code) {
        std::vector<std::string> texts;
        for (double v : values)
            texts.push_back(RealForm(v));
        // Substitution changes the queue it is given, so the tokens are copied and the caller's
        // postfix can serve for the next node.
        TMyQueue work;
        for (const std::string& t : postfix)
            work.Put(t);
        SubstituteValues(table, work, names, texts);
        return Evaluate(work, code);
    });
}

// For texts a test expects to be well formed. A failed check is reported but does not stop the
// translation.
TMyQueue PostfixOf(std::string text)
{
    text = RemoveSpaces(text);
    EXPECT_TRUE(CheckBrackets(text) && CheckSyntax(text)) << text;
    TMyQueue tokens = Tokenize(text);
    return ToPostfix(tokens);
}

// The names bound by position in three kinds of slot: values passed to BindLayer must stand in the
// same order. The second list has no t and the third no x, so there the missing name is looked up
// in the parameter table.
const std::vector<std::string> kNamesF = {"x", "t", "l", "L", "a", "b"};
const std::vector<std::string> kNamesFi = {"x", "l", "L", "a", "b"};
const std::vector<std::string> kNamesMu = {"t", "l", "L", "a", "b"};

class CompiledExpressionTest : public testing::Test {
protected:
    void SetUp() override { InitParamTable(table_); }
    // The separator is shared by the whole process and the generated test changes it, so it is put
    // back for the tests that follow.
    void TearDown() override { SetDecimalSeparator(','); }

    // Rebuilds the table from scratch: names go into row 0 and values into row 1, from column 1
    // on. The map sorts the names, so columns follow their order and not the order of writing.
    void SetParams(const std::map<std::string, std::string>& params)
    {
        InitParamTable(table_);
        int col = 1;
        for (const auto& [name, value] : params) {
            table_.SetColCount(col + 1);
            table_.SetCell(col, 0, name);
            table_.SetCell(col, 1, value);
            ++col;
        }
    }

    PlainParamTable table_;
};

// ----- the differential test

// Expressions as a user would type them, and raw postfix programs, over every
// operator and function, numbers with both separators, variables and parameters
// (one never in the table), with forms that meet each code.
class ExpressionGenerator {
public:
    explicit ExpressionGenerator(std::uint64_t seed) : gen_(seed) {}

    std::string Text(int depth)
    {
        if (depth == 0 || Chance(25))
            return Atom();
        switch (gen_() % 12) {
        case 0: return Pick(kFunctions) + "(" + Text(depth - 1) + ")";
        case 1: return "(" + Text(depth - 1) + ")" + Pick(kOperators) + Text(depth - 1);
        case 2: return "(-" + Text(depth - 1) + ")";
        case 3: return Text(depth - 1) + "/" + Difference();                                            // code 1
        case 4: return Difference() + "^" + (Chance(50) ? Difference() : "(" + Text(depth - 1) + ")");  // code 4
        case 5: return "exp(" + Text(depth - 1) + "*" + Pick({"100", "1000", "x", "t"}) + ")";          // overflow
        case 6: return Pick({"x^-1", "2*^3", "2(x)", "sincos(x)", "(x)(t)"});                           // code 3
        default: return Text(depth - 1) + Pick(kOperators) + Text(depth - 1);
        }
    }

    // A random token sequence: mostly malformed, short of operands or with values left.
    TMyQueue RawPostfix()
    {
        TMyQueue q;
        const int n = 1 + static_cast<int>(gen_() % 10);
        for (int i = 0; i < n; ++i) {
            const auto r = gen_() % 10;
            // Of ten draws, five give an atom, three an operator, one a function and one a
            // bracket, which a proper postfix program would not contain.
            q.Put(r < 5 ? Atom() : r < 8 ? Pick(kOperators) : r < 9 ? Pick(kFunctions) : Pick({"(", ")"}));
        }
        return q;
    }

    std::string Number()
    {
        if (Chance(50))
            return Pick({"0", "1", "2", "0,5", "0.5", "3,14", "10", "0,1", "2.5", "100", "1,", ",5", "0,0",
                         "1.000000000000005"});
        std::string d = std::to_string(gen_() % 1000);
        if (Chance(70))
            d += (Chance(50) ? "," : ".") + std::to_string(gen_() % 100000);
        return d;
    }

    // Mostly zero: an operand less itself.
    std::string Difference()
    {
        // The operand is kept in a variable because the same text must appear on both sides; a
        // second draw would usually differ and the difference would not be zero.
        const std::string a = Operand();
        return "(" + a + "-" + (Chance(80) ? a : Operand()) + ")";
    }

    std::string Operand() { return Chance(50) ? Pick({"x", "t", "l", "L", "a", "b", "c", "x"}) : Number(); }

    std::string Atom()
    {
        const auto r = gen_() % 100;
        if (r < 40)
            return Number();
        if (r < 80)
            return Pick({"x", "x", "t", "t", "l", "L", "a", "b"});
        if (r < 97)
            return Pick({"c", "d", "k", "X"});
        return Pick({",", "zz"});  // a number that cannot be read, a parameter never in the table
    }

    bool Chance(int percent) { return static_cast<int>(gen_() % 100) < percent; }
    std::string Pick(const std::vector<std::string>& from) { return from[gen_() % from.size()]; }
    double PickValue(const std::vector<double>& from) { return from[gen_() % from.size()]; }
    // The test draws tables and values from the same generator as the expressions.
    std::mt19937_64& Gen() { return gen_; }

private:
    const std::vector<std::string> kOperators = {"+", "-", "*", "/", "^"};
    const std::vector<std::string> kFunctions = {"sin",    "cos", "abs", "tg", "ctg",  "arctg", "arcctg", "arcsin",
                                                 "arccos", "exp", "ln",  "lg", "sqrt", "f1",    "f2",     "f3"};
    std::mt19937_64 gen_;
};

// Parameter tables to evaluate with: plain values with either separator, values
// that cannot be read, values beyond what rounding can read back, and values that
// are operators or functions (which change what the program is).
const std::vector<std::map<std::string, std::string>> kTables = {
    {{"c", "2,5"}, {"d", "0.5"}, {"k", "-3"}, {"X", "0,75"}, {"x", "0,3"}},
    {{"c", "0"}, {"d", "1E5"}, {"k", "abc"}, {"X", "1"}, {"x", "-1"}},
    {{"c", "1,7976931348623157E308"}, {"d", "-1,7976931348623157E308"}, {"k", ""}, {"X", "2"}, {"x", "0"}},
    {{"c", "1,5"}, {"d", "0,25"}, {"k", "+"}, {"X", "0,5"}, {"x", "2"}},
    {{"c", "0,5"}, {"d", "7"}, {"k", "sin"}, {"X", ")"}, {"x", "1,5"}},
};

TEST_F(CompiledExpressionTest, GivesWhatTheTextsGiveOnGeneratedExpressions)
{
    ExpressionGenerator g(12345);
    std::map<std::string, int> seen;  // outcomes met, by code or failure type
    long evaluations = 0;
    const std::vector<const std::vector<std::string>*> slotNames = {&kNamesF, &kNamesFi, &kNamesMu};
    const std::vector<double> specialX = {0, -0.0, 1, -1, 0.5, 1e-20, 1e200, 1e308, kMax, kNaN, kInf, 5e-324, 3.14};

    for (int e = 0; e < 2400; ++e) {
        TMyQueue postfix;
        if (e % 4 == 3) {
            postfix = g.RawPostfix();
        } else {
            std::string text = RemoveSpaces(g.Text(1 + e % 4));
            if (!CheckBrackets(text) || !CheckSyntax(text))
                continue;
            TMyQueue tokens = Tokenize(text);
            postfix = ToPostfix(tokens);
        }
        const std::vector<std::string>& names = *slotNames[static_cast<std::size_t>(e) % slotNames.size()];
        CompiledExpression compiled = Compile(postfix, names, "x");

        for (char separator : {',', '.'}) {
            SetDecimalSeparator(separator);
            for (int tableRound = 0; tableRound < 2; ++tableRound) {
                SetParams(kTables[g.Gen()() % kTables.size()]);
                for (int layer = 0; layer < 2; ++layer) {
                    const double t =
                        g.Chance(90) ? g.PickValue({0, 0.1, 0.05, 1e-5, 3, 0.7}) : g.PickValue({kNaN, kMax, 1e308});
                    const double L = g.PickValue({10, 1, 0.3});
                    std::map<std::string, double> bound = {{"t", t},
                                                           {"l", L},
                                                           {"L", L},
                                                           {"a", g.PickValue({1, 2, std::sqrt(2.0)})},
                                                           {"b", g.PickValue({1, 0, -0.5})},
                                                           {"x", kNaN}};
                    std::vector<double> values;
                    for (const std::string& n : names)
                        values.push_back(bound[n]);
                    compiled.BindLayer(table_, values);  // x's entry is a NaN that must not be used

                    for (int node = 0; node < 8; ++node) {
                        const double x = node < 5 ? node * L / 4 : g.PickValue(specialX);
                        std::vector<double> withX = values;
                        for (std::size_t i = 0; i < names.size(); ++i)
                            if (names[i] == "x")
                                withX[i] = x;
                        const Outcome want = EvaluateAsText(postfix, table_, names, withX);
                        const Outcome got = Capture([&](int& code) { return compiled.Eval(x, code); });
                        ASSERT_EQ(want, got) << "expression " << e << " at x = " << Bits(x) << ", t = " << Bits(t)
                                             << ", separator " << separator;
                        ++seen[want.failure.empty() ? "code " + std::to_string(want.code)
                                                    : want.failure.substr(0, want.failure.find(':'))];
                        ++evaluations;
                    }
                }
            }
        }
    }
    // The corpus reaches every outcome, so the comparison above covers each.
    for (const char* outcome : {"code 0", "code 1", "code 2", "code 3", "code 4", "ConversionError",
                                "MissingParameterError", "ArithmeticError"})
        EXPECT_GT(seen[outcome], evaluations / 1000) << outcome;
}

TEST_F(CompiledExpressionTest, WhenBothOperandsFailToRoundTheSameOneIsReported)
{
    // Either value rounded to 15 digits is 1.79769313486232E308 in size, beyond the largest
    // double, so both operands of each expression fail. Comparing the full failure text shows
    // whether the two roads report the same one.
    SetParams({{"c", "1,7976931348623157E308"}, {"d", "-1,7976931348623157E308"}});
    for (const char* text : {"c+d", "d*c", "c^d"}) {
        const TMyQueue postfix = PostfixOf(text);
        CompiledExpression compiled = Compile(postfix, kNamesFi, "x");
        compiled.BindLayer(table_, std::vector<double>{0, 10, 10, 1, 1});
        const Outcome got = Capture([&](int& code) { return compiled.Eval(1, code); });
        EXPECT_EQ(EvaluateAsText(postfix, table_, kNamesFi, {1, 10, 10, 1, 1}), got) << text;
        EXPECT_EQ(got.failure.rfind("ConversionError", 0), 0u) << text;
    }
}

// ----- layer-invariant parts

struct PlacedCase {
    const char* text;
    double x;
    Outcome expected;  // value, code and the failure's type only
};

TEST_F(CompiledExpressionTest, LayerInvariantPartReportsWhatItMeetsAtItsPlace)
{
    // With c = 2 the divisor x-c is zero at x = 2 and -1 at x = 1, so the node decides whether the
    // division fails before the layer's part is reached.
    SetParams({{"c", "2"}, {"k", "abc"}});
    const std::vector<PlacedCase> cases = {
        // ln(0-t) is evaluated once per layer and fails there with code 2; the division
        // by zero at x = c comes first when it stands first.
        {"x/(x-c)+ln(0-t)", 2, {0, 1, ""}},
        {"x/(x-c)+ln(0-t)", 1, {0, 2, ""}},
        {"ln(0-t)+x/(x-c)", 2, {0, 2, ""}},
        // The same with a failure: k cannot be read.
        {"x/(x-c)+k*exp(0-t)", 2, {0, 1, ""}},
        {"x/(x-c)+k*exp(0-t)", 1, {0, 0, "ConversionError"}},
        {"k*exp(0-t)+x/(x-c)", 2, {0, 0, "ConversionError"}},
        {"x/(x-c)+exp(1000*t)", 2, {0, 1, ""}},
        {"x/(x-c)+exp(1000*t)", 1, {0, 0, "ArithmeticError"}},
        {"exp(1000*t)+x/(x-c)", 2, {0, 0, "ArithmeticError"}},
        // Without a failure the value is the one computed node by node.
        {"x*c*exp(0-t)", 0.5, {0.5 * 2 * std::exp(-1.0), 0, ""}},
    };
    for (const PlacedCase& pc : cases) {
        const TMyQueue postfix = PostfixOf(pc.text);
        CompiledExpression compiled = Compile(postfix, kNamesF, "x");
        EXPECT_EQ(compiled.LayerInvariantCount(), 1) << pc.text;
        // In slot order x, t, l, L, a, b: t = 1 makes ln(0-t) the logarithm of -1 and exp(1000*t)
        // an overflow. The x entry is a placeholder, and Eval supplies the real one.
        const std::vector<double> layer = {0, 1, 10, 10, 1, 1};
        compiled.BindLayer(table_, layer);
        const Outcome got = Capture([&](int& code) { return compiled.Eval(pc.x, code); });
        std::vector<double> withX = layer;
        withX[0] = pc.x;
        EXPECT_EQ(EvaluateAsText(postfix, table_, kNamesF, withX), got) << pc.text << " at " << pc.x;
        // The expected code and failure type are checked apart from the comparison, so the two
        // roads cannot pass by sharing the same mistake.
        EXPECT_EQ(got.code, pc.expected.code) << pc.text << " at " << pc.x;
        EXPECT_EQ(got.failure.substr(0, got.failure.find(':')), pc.expected.failure) << pc.text << " at " << pc.x;
        if (pc.expected.failure.empty() && pc.expected.code == 0) {
            // The tolerance leaves room for rounding to 15 digits during the evaluation, which the
            // expected product does not go through.
            EXPECT_NEAR(got.value, pc.expected.value, 1e-14) << pc.text;
        }
    }
}

TEST_F(CompiledExpressionTest, EachLargestPartFreeOfTheNodeVariableIsEvaluatedPerLayer)
{
    struct Count {
        const char* text;
        const std::vector<std::string>* names;
        int hoisted;
    };
    const std::vector<Count> counts = {
        {"c*exp(-t)*sin(x)+2*l", &kNamesF, 2},  // c*exp(0-t) and 2*l
        {"x+1", &kNamesF, 0},                   // a lone number is already a value
        {"sin(x*(a+b))/(L^2)", &kNamesF, 2},    // a+b and L^2
        {"c*sin(t)+t", &kNamesMu, 1},           // no node variable: the whole program
        {"x*t", &kNamesMu, 1},                  // x is a parameter of mu
    };
    for (const Count& c : counts)
        EXPECT_EQ(Compile(PostfixOf(c.text), *c.names, "x").LayerInvariantCount(), c.hoisted) << c.text;
}

// ----- when the table is read

class CountingTable final : public ParamTable {
public:
    int ColCount() const override { return inner.ColCount(); }
    void SetColCount(int count) override { inner.SetColCount(count); }
    std::string Cell(int col, int row) const override
    {
        // Counts cell reads alone. Revision is passed on uncounted, so asking whether the table
        // changed does not look like reading it.
        ++reads;
        return inner.Cell(col, row);
    }
    void SetCell(int col, int row, const std::string& text) override { inner.SetCell(col, row, text); }
    std::uint64_t Revision() const override { return inner.Revision(); }

    PlainParamTable inner;
    mutable int reads = 0;
};

TEST_F(CompiledExpressionTest, ReadsTheTableOnlyWhenItChanged)
{
    CountingTable table;
    InitParamTable(table);
    const TMyQueue postfix = PostfixOf("c*x+d*t");
    // Enters the unknown names c and d as columns 1 and 2, which the next two lines fill; x and t
    // are slot variables and get no column.
    AddParams(postfix, table, kNamesF);
    table.SetCell(1, 1, "2");
    table.SetCell(2, 1, "3");

    CompiledExpression compiled = Compile(postfix, kNamesF, "x");
    int code = -1;
    compiled.BindLayer(table, std::vector<double>{0, 1, 10, 10, 1, 1});
    // c*x + d*t = 2*5 + 3*1 = 13.
    EXPECT_EQ(compiled.Eval(5, code), 13);
    const int readsAfterFirstBind = table.reads;
    // Shows that the counter works, without which the equality of reads below would prove nothing.
    EXPECT_GT(readsAfterFirstBind, 0);

    compiled.BindLayer(table, std::vector<double>{0, 2, 10, 10, 1, 1});
    // With t = 2 the sum is 2*5 + 3*2 = 16, so the new layer value is taken up though no cell is
    // read.
    EXPECT_EQ(compiled.Eval(5, code), 16);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(table.reads, readsAfterFirstBind);

    table.SetCell(2, 1, "0,5");
    compiled.BindLayer(table, std::vector<double>{0, 2, 10, 10, 1, 1});
    EXPECT_GT(table.reads, readsAfterFirstBind);
    // The new d gives 2*5 + 0.5*2 = 11, so a changed cell takes effect at the next BindLayer
    // without compiling again.
    EXPECT_EQ(compiled.Eval(5, code), 11);
}

TEST_F(CompiledExpressionTest, MissingParameterComesBeforeAnythingTheEvaluationMeets)
{
    SetParams({{"c", "1"}});
    // The division by zero would come first, and zz stands after a point where the
    // program is short of operands; the substitution fails before either.
    const TMyQueue postfix = PostfixOf("1/0+c+sincos(x)+zz");
    CompiledExpression compiled = Compile(postfix, kNamesFi, "x");
    compiled.BindLayer(table_, std::vector<double>{0, 10, 10, 1, 1});
    const Outcome got = Capture([&](int& code) { return compiled.Eval(1, code); });
    EXPECT_EQ(got.failure.rfind("MissingParameterError", 0), 0u);
    EXPECT_EQ(EvaluateAsText(postfix, table_, kNamesFi, {1, 10, 10, 1, 1}), got);

    // Once the table holds it, the evaluation goes on to its first code.
    SetParams({{"c", "1"}, {"zz", "2"}});
    // The same compiled program is bound again, since the parameter added to the table is looked
    // up at binding.
    compiled.BindLayer(table_, std::vector<double>{0, 10, 10, 1, 1});
    int code = 0;
    compiled.Eval(1, code);
    EXPECT_EQ(code, 1);
}

TEST_F(CompiledExpressionTest, EmptyProgramIsZeroWithoutCode)
{
    CompiledExpression compiled = Compile(TMyQueue{}, kNamesMu, "x");
    compiled.BindLayer(table_, std::vector<double>{1, 10, 10, 1, 1});
    // Starting from -1 shows that Eval itself writes the code 0.
    int code = -1;
    EXPECT_EQ(compiled.Eval(0, code), 0);
    EXPECT_EQ(code, 0);

    // A default-constructed expression has no names, so it binds to an empty list and behaves as
    // the empty program.
    CompiledExpression unset;
    unset.BindLayer(table_, std::vector<double>{});
    code = -1;
    EXPECT_EQ(unset.Eval(0, code), 0);
    EXPECT_EQ(code, 0);
}

TEST_F(CompiledExpressionTest, WrongNumberOfValuesIsRefused)
{
    CompiledExpression compiled = Compile(PostfixOf("x+t"), kNamesF, "x");
    // Two values for six names are refused, and since that leaves no layer bound, the Eval after
    // it must throw too.
    EXPECT_THROW(compiled.BindLayer(table_, std::vector<double>{1, 2}), std::invalid_argument);
    int code = 0;
    EXPECT_THROW(compiled.Eval(1, code), std::logic_error);
}

}  // namespace
}  // namespace teplo
