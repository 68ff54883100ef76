#include "engine/evaluate.h"

#include "compile_steps.h"
#include "engine/errors.h"
#include "engine/numbers.h"
#include "engine/operations.h"
#include "engine/param_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace teplo {
namespace {

using test::CompileText;
using test::QueueOf;
using test::Tokens;

struct Evaluation {
    double value;
    int code;
};

// Compiles the text with the single variable x, binds x and evaluates.
Evaluation EvalText(const std::string& text, double x = 0)
{
    const test::CompiledText compiled = CompileText(text);
    EXPECT_EQ(compiled.failed, test::kPassed) << text;
    PlainParamTable table;
    InitParamTable(table);
    TMyQueue work = compiled.postfix;
    // The value of x enters as text with 15 significant digits, so 1/3 reaches Evaluate as
    // 0.333333333333333, written with a decimal separator. Expected values have to allow for that.
    SubstituteValues(table, work, {"x"}, {RealForm(x)});
    // Starts at a value no case expects, so a code that Evaluate did not write cannot pass for
    // success.
    int code = -1;
    const double value = Evaluate(work, code);
    // A successful run must use up every token. After an error the tokens behind the failing one
    // may remain, so the check then accepts any rest.
    EXPECT_TRUE(work.IsEmpty() || code != kEvalOk) << text;
    return {value, code};
}

// Numbers in the texts are written with ','; each test also runs them with '.'.
class EvaluateTest : public ::testing::TestWithParam<char> {
protected:
    void SetUp() override { SetDecimalSeparator(GetParam()); }
    void TearDown() override { SetDecimalSeparator(','); }
    // The text is taken by value, so the table entry stays as written and serves both separators:
    // under '.', "0,1+0,2" becomes "0.1+0.2".
    std::string Sep(std::string text) const
    {
        std::replace(text.begin(), text.end(), ',', GetParam());
        return text;
    }
};

INSTANTIATE_TEST_SUITE_P(BothSeparators, EvaluateTest, ::testing::Values(',', '.'));

struct CodeCase {
    const char* text;
    double x;
    int code;
    std::optional<double> value;  // checked when the code is 0
};

const double kHalfPi = 1.5707963267948966;

const CodeCase kCodeCases[] = {
    // Division by zero, tested on the operands rounded to 15 digits.
    {"1/0", 0, kEvalDivisionByZero, {}},
    {"x/(x-x)", 2, kEvalDivisionByZero, {}},
    {"1/(0,1+0,2-0,3)", 0, kEvalDivisionByZero, {}},
    {"1/x", 1e-300, kEvalOk, 1e300},
    // Zero to the power zero.
    {"0^0", 0, kEvalZeroPowerZero, {}},
    {"(x-x)^0", 3, kEvalZeroPowerZero, {}},
    {"x^x", 0, kEvalZeroPowerZero, {}},
    {"0^2", 0, kEvalOk, 0},
    {"2^0", 0, kEvalOk, 1},
    {"x^0", 1e-300, kEvalOk, 1},
    // Arguments outside a function's domain, and the points just inside.
    {"ln(0)", 0, kEvalBadArgument, {}},
    {"ln(x)", -1e-300, kEvalBadArgument, {}},
    {"ln(x)", 1e-300, kEvalOk, std::log(1e-300)},
    {"lg(0-1)", 0, kEvalBadArgument, {}},
    {"lg(x)", 0, kEvalBadArgument, {}},
    {"lg(1000)", 0, kEvalOk, 3},
    {"sqrt(0-1)", 0, kEvalBadArgument, {}},
    {"sqrt(x)", -1e-300, kEvalBadArgument, {}},
    {"sqrt(0)", 0, kEvalOk, 0},
    {"arcsin(2)", 0, kEvalBadArgument, {}},
    {"arcsin(1,00000000000001)", 0, kEvalBadArgument, {}},
    {"arcsin(1,000000000000001)", 0, kEvalOk, kHalfPi},  // the 16th digit is rounded away
    {"arcsin(0-1)", 0, kEvalOk, -kHalfPi},
    {"arccos(0-1,5)", 0, kEvalBadArgument, {}},
    {"arccos(x)", 1.0000000000000002, kEvalOk, 0},
    {"ctg(0)", 0, kEvalBadArgument, {}},
    {"ctg(x)", 1e-300, kEvalOk, 1 / std::tan(1e-300)},
    {"tg(0)", 0, kEvalOk, 0},
    // The first error met is the one reported.
    {"1+2*ln(0)", 0, kEvalBadArgument, {}},
    {"ln(0)+1", 0, kEvalBadArgument, {}},
    {"1/0+ln(0)", 0, kEvalDivisionByZero, {}},
    {"ln(0)+1/0", 0, kEvalBadArgument, {}},
    {"0^0+1/0", 0, kEvalZeroPowerZero, {}},
    // Malformed expressions that pass the checks.
    {"x^-1", 2, kEvalMalformed, {}},
    {"2*^3", 0, kEvalMalformed, {}},
    {"2(x)", 1, kEvalMalformed, {}},
    {"sincos(x)", 1, kEvalMalformed, {}},
    {"(+)", 0, kEvalMalformed, {}},
    {"+", 0, kEvalMalformed, {}},
    // Values.
    {"2^3^2", 0, kEvalOk, 64},
    {"-2^2", 0, kEvalOk, -4},
    {"(-2)^2", 0, kEvalOk, 4},
    {"(-2)^3", 0, kEvalOk, -8},
    {"2+3*4", 0, kEvalOk, 14},
    {"(2+3)*4", 0, kEvalOk, 20},
    {"8/4/2", 0, kEvalOk, 1},
    {"1-2-3", 0, kEvalOk, -4},
    {"-x*(+x)", 3, kEvalOk, -9},
    {"arcctg(0)", 0, kEvalOk, kHalfPi},
    {"arcctg(1)", 0, kEvalOk, kHalfPi - std::atan(1.0)},
    {"sin(x)", 1, kEvalOk, std::sin(1.0)},
    {"cos(x)", 1, kEvalOk, std::cos(1.0)},
    {"abs(x)", -2.5, kEvalOk, 2.5},
    {"tg(x)", 1, kEvalOk, std::tan(1.0)},
    {"ctg(x)", 1, kEvalOk, 1 / std::tan(1.0)},
    {"arctg(x)", 1, kEvalOk, std::atan(1.0)},
    {"arcsin(0,5)", 0, kEvalOk, std::asin(0.5)},
    {"arccos(0,5)", 0, kEvalOk, std::acos(0.5)},
    {"exp(x)", 1, kEvalOk, std::exp(1.0)},
    {"ln(x)", 10, kEvalOk, std::log(10.0)},
    {"lg(x)", 2, kEvalOk, std::log10(2.0)},
    {"sqrt(x)", 2, kEvalOk, std::sqrt(2.0)},
    {"f1(x)", 0, kEvalOk, 1},
    {"f2(x)", 0, kEvalOk, 1},
    {"f3(x)", 0, kEvalOk, 0},
    {"sinx+1", 0, kEvalOk, 1},
};

// Powers group from the left, so 2^3^2 is 8^2 = 64. A leading minus is turned into 0-, so -2^2 is
// 0-4 = -4, while (-2)^2 is 4.
TEST_P(EvaluateTest, CodesAndValuesAtTheirPoints)
{
    for (const CodeCase& c : kCodeCases) {
        const std::string text = Sep(c.text);
        const Evaluation e = EvalText(text, c.x);
        EXPECT_EQ(e.code, c.code) << text << " at x = " << c.x;
        // Error cases carry no expected value, and reading an empty optional would be undefined,
        // so only the code is compared for them.
        if (c.code == kEvalOk && c.value) {
            EXPECT_DOUBLE_EQ(e.value, *c.value) << text << " at x = " << c.x;
        }
    }
}

// The first two texts do not pass through Sep, so both ',' and '.' must be read whichever of them
// is set.
TEST_P(EvaluateTest, NumbersWithEitherSeparatorRead)
{
    EXPECT_EQ(EvalText("0,5*4").value, 2);
    EXPECT_EQ(EvalText("0.5*4").value, 2);
    EXPECT_EQ(EvalText("x*2", 0.25).value, 0.5);
}

TEST_P(EvaluateTest, TheFinalResultIsNotRoundedButEveryOperandIs)
{
    const Evaluation sum = EvalText(Sep("0,1+0,2"));
    EXPECT_EQ(sum.code, kEvalOk);
    // The exact comparison matters: in doubles the sum is 0.30000000000000004, and rounding the
    // result to 15 digits would give 0.3 and fail.
    EXPECT_EQ(sum.value, 0.1 + 0.2);

    // The sum is popped through its 15-digit form, so it subtracts to exactly 0.
    EXPECT_EQ(EvalText(Sep("0,1+0,2-0,3")).value, 0.0);
    // x arrives as its 15-digit text.
    EXPECT_EQ(EvalText("x*3", 1.0 / 3).value, 0.333333333333333 * 3);
}

TEST_P(EvaluateTest, TangentNextToHalfPiIsHugeNotABadArgument)
{
    // Rounded to 15 digits the argument is 1.5707963267949, about 3.4e-15 above half pi. The
    // tangent there is near -3e14, hence the absolute value and the bound of 1e14.
    const Evaluation e = EvalText(Sep("tg(1,5707963267948966)"));
    EXPECT_EQ(e.code, kEvalOk);
    EXPECT_GT(std::fabs(e.value), 1e14);
}

// These failures have no code of their own. exp(1000) overflows, 0^(0-1) would divide by zero, and
// (-8)^(1/3) has no real value in floating point. With x = 1.7e308 even x+x, 3.4e308, exceeds the
// largest double, about 1.8e308.
TEST_P(EvaluateTest, ResultsWithoutAFiniteValueRaise)
{
    for (const char* text : {"exp(1000)", "0^(0-1)", "(-8)^(1/3)", "x*x", "x+x"}) {
        const test::CompiledText compiled = CompileText(text);
        TMyQueue work = compiled.postfix;
        PlainParamTable table;
        SubstituteValues(table, work, {"x"}, {RealForm(1.7e308)});
        int code = -1;
        EXPECT_THROW(Evaluate(work, code), ArithmeticError) << text;
    }
}

TEST_P(EvaluateTest, TextsThatAreNoNumbersRaiseAConversionFailure)
{
    for (const std::vector<std::string>& tokens :
         std::vector<std::vector<std::string>>{{","}, {"."}, {"c", "1", "+"}, {"1", "1,2,3", "+"}, {""}}) {
        TMyQueue queue = QueueOf(tokens);
        int code = -1;
        EXPECT_THROW(Evaluate(queue, code), ConversionError) << test::Joined(QueueOf(tokens));
    }
}

TEST(EvaluateQueueTest, EmptyQueueIsZeroWithoutError)
{
    TMyQueue queue;
    // Starts away from kEvalOk, so the check below shows that the code is written even when there
    // is nothing to evaluate.
    int code = 7;
    EXPECT_EQ(Evaluate(queue, code), 0.0);
    EXPECT_EQ(code, kEvalOk);
}

// Values left over give the same code as missing ones: 1 2 3 + leaves 1 and 5 on the stack, and 1
// 2 has no operation to join its values.
TEST(EvaluateQueueTest, TooFewValuesMeetTheEmptyStack)
{
    for (const std::vector<std::string>& tokens :
         std::vector<std::vector<std::string>>{{"+"}, {"1", "+"}, {"sin"}, {"1", "2"}, {"1", "2", "3", "+"}}) {
        TMyQueue queue = QueueOf(tokens);
        int code = -1;
        Evaluate(queue, code);
        // Evaluate takes tokens out of the queue it is given, so the message builds a new queue
        // from the list.
        EXPECT_EQ(code, kEvalMalformed) << test::Joined(QueueOf(tokens));
    }
}

TEST(EvaluateQueueTest, BracketTokensAreSkipped)
{
    TMyQueue queue = QueueOf({"2", "(", "3", ")", "+"});
    int code = -1;
    EXPECT_EQ(Evaluate(queue, code), 5.0);
    EXPECT_EQ(code, kEvalOk);
}

TEST(EvaluateQueueTest, AnErrorLeavesTheTokensBehindIt)
{
    // In postfix form the text is 1 0 / x +. Evaluation stops at the division, so x, which has no
    // value here, is not reached and cannot raise a conversion failure.
    TMyQueue queue = CompileText("1/0+x").postfix;
    int code = -1;
    Evaluate(queue, code);
    EXPECT_EQ(code, kEvalDivisionByZero);
    EXPECT_EQ(Tokens(queue), (std::vector<std::string>{"x", "+"}));
}

// The expected f1 is 1-|x|. The expected f2 is 1-2x^2 up to |x| = 0.5 and 2(1-|x|)^2 beyond, so
// 0.3 gives 0.82 and 0.75 gives 0.125. From |x| = 0.375 on, f3 has size 2.4(1-|x|)^2 and the sign
// opposite to x, so 0.5 gives -0.6. All three are 0 from |x| = 1 outwards.
struct ShapePoint {
    double x;
    double f1, f2, f3;
};

// f3(0.999) is about -2.4e-6.
const ShapePoint kShapePoints[] = {
    {-2, 0, 0, 0},
    {-1, 0, 0, 0},
    {-0.75, 0.25, 0.125, 2.4 * 0.0625},
    {-0.5, 0.5, 0.5, 0.6},
    {-0.375, 0.625, 0.71875, 0.9375},
    {-0.3, 0.7, 0.82, 1},
    {0, 1, 1, 0},
    {0.3, 0.7, 0.82, -1},
    {0.375, 0.625, 0.71875, -0.9375},
    {0.5, 0.5, 0.5, -0.6},
    {0.75, 0.25, 0.125, -2.4 * 0.0625},
    {0.999, 0.001, 2e-6, -2.4e-6},
    {1, 0, 0, 0},
    {3, 0, 0, 0},
};

TEST_P(EvaluateTest, SpecialFunctionsAtTheirPoints)
{
    for (const ShapePoint& p : kShapePoints) {
        EXPECT_NEAR(EvalText("f1(x)", p.x).value, p.f1, 1e-12) << "f1 at " << p.x;
        EXPECT_NEAR(EvalText("f2(x)", p.x).value, p.f2, 1e-12) << "f2 at " << p.x;
        EXPECT_NEAR(EvalText("f3(x)", p.x).value, p.f3, 1e-12) << "f3 at " << p.x;
    }
    EXPECT_LT(EvalText("f3(x)", 0.999).value, 0);
}

using SpecialFunction = double (*)(double);

TEST(SpecialFunctionsTest, BumpsOnMinusOneToOne)
{
    const struct {
        const char* name;
        SpecialFunction f;
        double low, high;
    } functions[] = {{"f1", KinkF1, 0, 1}, {"f2", HillF2, 0, 1}, {"f3", ArzamasF3, -1, 1}};
    // NaN makes a comparison such as |x| >= 1 false, so a plain range test would let it through;
    // the functions must still give 0.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const auto& fn : functions) {
        EXPECT_EQ(fn.f(nan), 0) << fn.name;
        EXPECT_EQ(fn.f(-1), 0) << fn.name;
        EXPECT_EQ(fn.f(1), 0) << fn.name;
        // Counting in integers avoids adding up rounding errors: -1000, 0 and 1000 give exactly
        // -1, 0 and 1, so the ends of the interval are hit.
        for (int i = -1500; i <= 1500; ++i) {
            const double x = i / 1000.0;
            const double y = fn.f(x);
            EXPECT_GE(y, fn.low - 1e-12) << fn.name << " at " << x;
            EXPECT_LE(y, fn.high + 1e-12) << fn.name << " at " << x;
            if (std::fabs(x) >= 1) {
                EXPECT_EQ(y, 0) << fn.name << " at " << x;
            }
        }
    }
}

TEST(SpecialFunctionsTest, SymmetryAndContinuityAtTheJoints)
{
    for (int i = 0; i <= 1000; ++i) {
        const double x = i / 1000.0;
        EXPECT_NEAR(KinkF1(-x), KinkF1(x), 1e-12) << x;
        EXPECT_NEAR(HillF2(-x), HillF2(x), 1e-12) << x;
        EXPECT_NEAR(ArzamasF3(-x), -ArzamasF3(x), 1e-12) << x;
    }
    // The two points lie 2e-9 apart, so a continuous function moves by about its slope times that:
    // with slope 2 at 0.5, HillF2 changes by 4e-9, below 1e-8. ArzamasF3 is steeper, falling from
    // 0 to -1 between 0 and 0.3, and gets the wider 1e-7.
    const double eps = 1e-9;
    for (double joint : {-1.0, 0.0, 1.0})
        EXPECT_NEAR(KinkF1(joint - eps), KinkF1(joint + eps), 1e-8) << joint;
    for (double joint : {-1.0, -0.5, 0.5, 1.0})
        EXPECT_NEAR(HillF2(joint - eps), HillF2(joint + eps), 1e-8) << joint;
    for (double joint : {-1.0, -0.375, 0.0, 0.375, 1.0})
        EXPECT_NEAR(ArzamasF3(joint - eps), ArzamasF3(joint + eps), 1e-7) << joint;
    // The hill keeps its slope at the joints: the one-sided slopes agree.
    for (double joint : {-0.5, 0.5}) {
        // Rounding errors near 1e-16 divided by eps become about 1e-7, well below the tolerance of
        // 1e-5. A real corner, such as KinkF1 has at 0 with slopes 1 and -1, would fail by far.
        const double left = (HillF2(joint) - HillF2(joint - eps)) / eps;
        const double right = (HillF2(joint + eps) - HillF2(joint)) / eps;
        EXPECT_NEAR(left, right, 1e-5) << joint;
    }
}

}  // namespace
}  // namespace teplo
