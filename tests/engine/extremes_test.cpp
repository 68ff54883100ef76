// Expressions at the extremes of size: long, deeply nested, naming thousands of
// parameters. Nothing in the checks, the translation or the evaluation may recurse
// per bracket or search the table once per name.

#include "compile_steps.h"
#include "engine/errors.h"
#include "engine/evaluate.h"
#include "engine/numbers.h"
#include "engine/operations.h"
#include "engine/param_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace teplo {
namespace {

using test::CompileText;

// Reserves the final length first, so 50 000 appends do not regrow the string. times must not be
// negative: the cast would turn it into an enormous size.
std::string Repeated(const std::string& piece, int times)
{
    std::string out;
    out.reserve(piece.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// Adds one ')' for each repetition, so open must hold exactly one '(' to balance. Nested("1/(",
// "x", 2) gives "1/(1/(x))".
std::string Nested(const std::string& open, const std::string& inner, int depth)
{
    return Repeated(open, depth) + inner + std::string(static_cast<std::size_t>(depth), ')');
}

// Sum of names prefix0 + prefix1 + ... in written order.
std::string SumOfNames(const std::string& prefix, int count)
{
    std::string out;
    // Only the first name goes without a plus: SumOfNames("p", 3) gives "p0+p1+p2".
    for (int i = 0; i < count; ++i)
        out += (i ? "+" : "") + prefix + std::to_string(i);
    return out;
}

class ExpressionExtremes : public ::testing::Test {
protected:
    // The separator is state of the whole program. The texts here write numbers with a comma, so
    // it is set before each test and does not depend on what ran earlier.
    void SetUp() override
    {
        SetDecimalSeparator(',');
        InitParamTable(table);
    }

    // x bound to its value; the parameters take the table's values.
    double Eval(const test::CompiledText& compiled, double x, int& code)
    {
        // Substitution rewrites the queue in place, so it works on a copy; the same compiled text
        // can then be evaluated at several x.
        TMyQueue work = compiled.postfix;
        SubstituteValues(table, work, {"x"}, {RealForm(x)});
        return Evaluate(work, code);
    }

    PlainParamTable table;
};

// A generated text and the closed form of its value, so that the expected result does not come
// from the engine's own evaluation.
struct LongCase {
    const char* name;
    std::string text;
    std::function<double(double)> value;  // at x
};

TEST_F(ExpressionExtremes, LongAndDeeplyNestedExpressionsCompileAndEvaluate)
{
    // A rounding through 15 digits before every operand, as the evaluation does.
    const auto iterate = [](int times, double x, double (*f)(double)) {
        for (int i = 0; i < times; ++i)
            x = f(RoundTo15(x));
        return x;
    };
    // The expected values rest on the counts. The 33 000 minus signs and the 25 000 reciprocals
    // are even in number and cancel out, leaving x; an odd count would give -x or 1/x. The sum has
    // 1 + 49 999 terms, and the right-leaning one adds an x for each of 33 000 brackets to the
    // innermost, giving 33 001.
    const std::vector<LongCase> cases = {
        {"a sum of 50 000 terms", "x" + Repeated("+x", 49'999), [](double x) { return 50'000 * x; }},
        {"a power chain of 50 000", "x" + Repeated("^1", 49'999), [](double x) { return x; }},
        {"brackets 50 000 deep", Nested("(", "x", 50'000), [](double x) { return x; }},
        {"signs 33 000 deep", Nested("-(", "x", 33'000), [](double x) { return x; }},
        {"a sine of a sine 20 000 deep", Nested("sin(", "x", 20'000),
         [&](double x) { return iterate(20'000, x, [](double v) { return std::sin(v); }); }},
        {"a right-leaning sum 33 000 deep", Nested("(x+", "x", 33'000), [](double x) { return 33'001 * x; }},
        {"quotients 25 000 deep", Nested("1/(", "x", 25'000), [](double x) { return x; }},
        {"a number of 100 000 zeros after the point", "x+0," + std::string(100'000, '0') + "1",
         [](double x) { return x; }},
    };
    for (const LongCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Guards the generators: a text that came out short would pass without testing anything.
        // The shortest, the signs, has 66 000 + 1 + 33 000 = 99 001 characters.
        ASSERT_GE(c.text.size(), 60'000u);
        const test::CompiledText compiled = CompileText(c.text);
        ASSERT_EQ(compiled.failed, test::kPassed);
        // x is passed as a variable, so no parameter is registered and the result is 1, the
        // headings column alone.
        EXPECT_EQ(AddParams(compiled.postfix, table, {"x"}), 1);
        // Both points are powers of two, so the sums and reciprocals are exact in binary and short
        // in decimal, and rounding to 15 digits does not disturb them.
        for (double x : {0.5, -2.0}) {
            // Starts away from the success code, so the check below also shows that Evaluate set
            // it.
            int code = -1;
            EXPECT_DOUBLE_EQ(Eval(compiled, x, code), c.value(x)) << x;
            EXPECT_EQ(code, kEvalOk);
        }
    }
}

// failed names the very check that has to refuse the text; a refusal by another check fails the
// case too.
struct RefusedCase {
    const char* name;
    std::string text;
    test::CheckStep failed;
};

TEST_F(ExpressionExtremes, LongExpressionsAreRefusedAtTheirCheck)
{
    const std::string name(100'000, 'a');
    // Each text must get past the checks before its own. The empty brackets, for example, are
    // balanced, so the bracket check lets them through and only the syntax check refuses them.
    const std::vector<RefusedCase> cases = {
        {"one bracket short", Repeated("(", 50'000) + "x" + std::string(49'999, ')'), test::kBadBrackets},
        {"one bracket over", Repeated("(", 49'999) + "x" + std::string(50'000, ')'), test::kBadBrackets},
        {"empty brackets deep inside", Nested("(", "()", 50'000), test::kBadSyntax},
        {"doubled signs at the end", "x" + Repeated("+x", 49'999) + "+-x", test::kBadSyntax},
        {"a name of digits first", "1" + name, test::kBadName},
        {"blanks only", std::string(100'000, ' '), test::kNotGiven},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CompileText(c.text).failed, c.failed);
    }
}

TEST_F(ExpressionExtremes, AHugeNumberFailsToConvertWithAShortMessage)
{
    // A 1 with 100 000 zeros is well formed as text, so every check passes; it is the conversion
    // during evaluation that finds it beyond the range of a double.
    const test::CompiledText compiled = CompileText("x+1" + std::string(100'000, '0'));
    ASSERT_EQ(compiled.failed, test::kPassed);
    int code = -1;
    try {
        Eval(compiled, 1, code);
        ADD_FAILURE() << "a number beyond the doubles converted";
    } catch (const ConversionError& e) {
        const std::string what = e.what();
        // The message quotes the number, which has 100 001 characters, so it can stay this short
        // only if the quotation is cut.
        EXPECT_LT(what.size(), 200u);
        EXPECT_NE(what.find("не является допустимым числом."), std::string::npos) << what;
        // rfind with position 0 tests the beginning only: the message must open with the quoted
        // first digits.
        EXPECT_EQ(what.rfind("\"10000", 0), 0u) << what;
    }
}

TEST_F(ExpressionExtremes, AMissingParameterOfAHugeNameIsNamedShortly)
{
    // A name cut in the middle of a Russian letter would not be text.
    const std::string name = "p" + Repeated("я", 50'000);
    // The queue is built by hand, so the name reaches the substitution without going through the
    // checks.
    TMyQueue work = test::QueueOf({name});
    try {
        SubstituteValues(table, work, {"x"}, {"1"});
        ADD_FAILURE() << "a parameter without a column was substituted";
    } catch (const MissingParameterError& e) {
        const std::string what = e.what();
        EXPECT_LT(what.size(), 200u);
        EXPECT_NE(what.find("\"pя"), std::string::npos) << what;
        // In UTF-8 я takes two bytes and p one, so a cut after an even number of bytes would split
        // a letter. A whole я right before the ellipsis shows that the cut fell between letters.
        EXPECT_NE(what.find("я…\""), std::string::npos) << what;
    }
}

TEST_F(ExpressionExtremes, ThousandsOfParametersRegisterOnceEachAndSubstitute)
{
    for (int count : {1'000, 14'000}) {
        SCOPED_TRACE(count);
        // On the second pass the table still holds the names and values of the first count, so it
        // is set up anew.
        InitParamTable(table);
        // Every name twice: the second mention registers nothing.
        const std::string text = SumOfNames("p", count) + "+" + SumOfNames("p", count);
        const test::CompiledText compiled = CompileText(text);
        ASSERT_EQ(compiled.failed, test::kPassed);
        // One column for each distinct name and one for the headings, although the text mentions
        // each name twice.
        ASSERT_EQ(AddParams(compiled.postfix, table, {"x"}), count + 1);
        EXPECT_EQ(table.Cell(count, 0), "p" + std::to_string(count - 1));
        for (int c = 1; c <= count; ++c)
            table.SetCell(c, 1, std::to_string(c));
        EXPECT_TRUE(CheckParamValues(table));
        int code = -1;
        // Column c holds the value c, so one pass over the names sums to count * (count + 1) / 2,
        // and the two mentions double it: 1 001 000 for 1 000 names.
        EXPECT_DOUBLE_EQ(Eval(compiled, 0, code), double(count) * (count + 1));
        EXPECT_EQ(code, kEvalOk);
        // Compiled again into the full table, nothing is added.
        EXPECT_EQ(AddParams(compiled.postfix, table, {"x"}), count + 1);
    }
}

TEST_F(ExpressionExtremes, AManyNamedTableSubstitutesTheFirstColumnOfAName)
{
    // A table read from a file may hold a name twice; the first column counts, also
    // when the expression names more parameters than are searched one by one.
    const int count = 100;
    // Columns 1 to 100 hold p0 to p99 with the value 1, and columns 101 to 200 hold the same names
    // with 1000.
    table.SetColCount(2 * count + 1);
    for (int c = 1; c <= count; ++c) {
        table.SetCell(c, 0, "p" + std::to_string(c - 1));
        table.SetCell(c, 1, "1");
        table.SetCell(count + c, 0, "p" + std::to_string(c - 1));
        table.SetCell(count + c, 1, "1000");
    }
    const test::CompiledText compiled = CompileText(SumOfNames("p", count));
    EXPECT_EQ(AddParams(compiled.postfix, table, {"x"}), 2 * count + 1);
    int code = -1;
    // Each name must bring 1. A single name taken from its second column would raise the sum by
    // 999.
    EXPECT_EQ(Eval(compiled, 0, code), count);
}

}  // namespace
}  // namespace teplo
