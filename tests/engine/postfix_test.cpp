#include "engine/postfix.h"

#include "compile_steps.h"

#include <gtest/gtest.h>

#include <string>

namespace teplo {
namespace {

using test::CompileText;
using test::Joined;
using test::QueueOf;

// A token that starts with no operator or bracket ranks as a function, above every operator.
TEST(PriorityTest, ByFirstCharacter)
{
    const struct {
        const char* token;
        int priority;
    } cases[] = {
        {"(", 0}, {"+", 1}, {"-", 1}, {"*", 2}, {"/", 2}, {"^", 3}, {"sin", 4}, {"f1", 4}, {"arcctg", 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Priority(c.token), c.priority) << c.token;
}

TEST(ToPostfixTest, PrecedenceLeftAssociativityAndFunctions)
{
    const struct {
        const char* text;
        const char* postfix;
    } cases[] = {
        {"2+3*4", "2 3 4 * +"},     {"(2+3)*4", "2 3 + 4 *"},
        {"2^3^2", "2 3 ^ 2 ^"},     {"a-b-c", "a b - c -"},
        {"a/b/c", "a b / c /"},     {"a-b*c^d/e+f", "a b c d ^ * e / - f +"},
        {"0-x^2", "0 x 2 ^ -"},     {"-x^2", "0 x 2 ^ -"},
        {"2*sin(x)", "2 x sin *"},  {"sin(x)+1", "x sin 1 +"},
        {"2^sin(x)", "2 x sin ^"},  {"sin(x)^2", "x sin 2 ^"},
        {"sinx+1", "x sin 1 +"},    {"sin(cos(x))", "x cos sin"},
        {"sincos(x)", "sin x cos"}, {"((x))", "x"},
        {"x^-1", "x ^ 1 -"},        {"2(x)", "2 x"},
        {"c*x+d", "c x * d +"},     {"(-x)*2", "0 x - 2 *"},
    };
    for (const auto& c : cases) {
        const test::CompiledText compiled = CompileText(c.text);
        EXPECT_EQ(Joined(compiled.postfix), c.postfix) << c.text;
    }
}

TEST(ToPostfixTest, EmptiesTheTokenQueue)
{
    TMyQueue tokens = Tokenize("2*(x+1)");
    const TMyQueue postfix = ToPostfix(tokens);
    EXPECT_TRUE(tokens.IsEmpty());
    EXPECT_EQ(Joined(postfix), "2 x 1 + *");
}

TEST(ToPostfixTest, SurvivesUnbalancedQueues)
{
    // Never given by the checks, but the stack must not be read past its bottom.
    TMyQueue closing = QueueOf({"x", ")", ")", "+", "1"});
    EXPECT_EQ(Joined(ToPostfix(closing)), "x 1 +");
    TMyQueue opening = QueueOf({"(", "(", "x", "+", "1"});
    EXPECT_EQ(Joined(ToPostfix(opening)), "x 1 +");
}

// A zero is dropped only at the start or after '(' when a sign follows. Its plus goes with it and
// its minus stays, so the zero in "x-0+1" and a lone "0" remain.
TEST(DisplayTextTest, DropsTheInsertedZeros)
{
    const struct {
        const char* text;
        const char* display;
    } cases[] = {
        {"-x*(+y)", "- x * ( y )"},
        {"(0-x)", "( - x )"},
        {"(0+x)", "( x )"},
        {"0+x", "x"},
        {"0-x", "- x"},
        {"+x", "x"},
        {"2*sin(x)", "2 * sin ( x )"},
        {"x-0+1", "x - 0 + 1"},
        {"(+)", "( )"},
        {"+", ""},
        {"0", "0"},
        {"sin(-x)", "sin ( - x )"},
    };
    for (const auto& c : cases) {
        const test::CompiledText compiled = CompileText(c.text);
        EXPECT_EQ(compiled.display, c.display) << c.text;
    }
}

TEST(DisplayTextTest, UsesTheGivenSeparatorAndLeavesTheQueue)
{
    const TMyQueue tokens = Tokenize("0-x*(0+y)");
    EXPECT_EQ(DisplayText(tokens, ""), "-x*(y)");
    EXPECT_EQ(DisplayText(tokens, ", "), "-, x, *, (, y, )");
    // All nine tokens are still there, the two hidden zeros among them.
    EXPECT_EQ(tokens.Count(), 9);
    EXPECT_EQ(DisplayText(TMyQueue(), " "), "");
}

}  // namespace
}  // namespace teplo
