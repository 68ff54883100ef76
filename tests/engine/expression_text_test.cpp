#include "engine/expression_text.h"

#include "compile_steps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace teplo {
namespace {

using test::CompileText;
using test::Tokens;

TEST(RemoveSpacesTest, RemovesBlanksOnlyAndKeepsOtherWhiteSpace)
{
    EXPECT_EQ(RemoveSpaces(" x  y "), "xy");
    EXPECT_EQ(RemoveSpaces("   "), "");
    EXPECT_EQ(RemoveSpaces("x\t+\n1"), "x\t+\n1");
    EXPECT_EQ(RemoveSpaces("альфа + 1"), "альфа+1");
}

TEST(CheckBracketsTest, BalancedOnly)
{
    const struct {
        const char* text;
        bool balanced;
    } cases[] = {
        {"", true},      {"x", true},       {"(x)", true}, {"((x)+(y))", true}, {"sin(cos(x))", true}, {")(", false},
        {"((x)", false}, {"(x))+(", false}, {"(", false},  {")", false},        {"x)", false},         {"(()", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckBrackets(c.text), c.balanced) << c.text;
}

// The inserted 0 gives a leading sign its left operand. In (-(-x)) both signs follow an opening
// bracket, so the result is (0-(0-x)). In x^-1 the sign follows a power, so the text passes
// unchanged.
TEST(CheckSyntaxTest, InsertsZerosBeforeLeadingSignsAndSignsAfterABracket)
{
    const struct {
        const char* text;
        const char* changed;
    } cases[] = {
        {"-x", "0-x"},
        {"+x", "0+x"},
        {"(-x)*2", "(0-x)*2"},
        {"-x*(+y)", "0-x*(0+y)"},
        {"((-x))", "((0-x))"},
        {"(-(-x))", "(0-(0-x))"},
        {"sin(-x)+(+1)", "sin(0-x)+(0+1)"},
        {"x-1", "x-1"},
        {"x^-1", "x^-1"},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        EXPECT_TRUE(CheckSyntax(text)) << c.text;
        EXPECT_EQ(text, c.changed) << c.text;
    }
}

TEST(CheckSyntaxTest, RejectsEmptyBracketsAndAdjacentSigns)
{
    for (const char* text : {"x*-1", "x/+2", "x--1", "x**2", "()", "sin()", "x+()", "--x", "+-x", "(-+x)", "x+*y"}) {
        std::string changed = text;
        EXPECT_FALSE(CheckSyntax(changed)) << text;
    }
    const std::string signs = "+-*/";
    for (char a : signs)
        for (char b : signs) {
            // Covers all 16 ordered pairs of the four signs, such as x+-1 and x//1, including each
            // sign doubled.
            std::string text = std::string("x") + a + b + "1";
            EXPECT_FALSE(CheckSyntax(text)) << text;
        }
}

// Passing here does not make a text computable: x^-1 gets no 0 before its minus, so evaluation
// runs short of operands and reports kEvalMalformed.
TEST(CheckSyntaxTest, ThePowerSignTakesPartInNoForbiddenPair)
{
    for (const char* text : {"x^-1", "2*^3", "x^^2", "2^*3", "x^+1", "2/^3"}) {
        std::string changed = text;
        EXPECT_TRUE(CheckSyntax(changed)) << text;
    }
}

// A function name is cut off only at the start of a run: sinx gives sin and x, while xsin and
// 2sinx stay whole. What follows a cut is examined again, so sincos gives sin and then cos.
TEST(TokenizeTest, OperatorsAndBracketsStandAloneAndFunctionNamesCutRuns)
{
    const struct {
        const char* text;
        std::vector<std::string> tokens;
    } cases[] = {
        {"0-x*(0+y)", {"0", "-", "x", "*", "(", "0", "+", "y", ")"}},
        {"sinx", {"sin", "x"}},
        {"lgt", {"lg", "t"}},
        {"absc", {"abs", "c"}},
        {"xsin", {"xsin"}},
        {"2sinx", {"2sinx"}},
        {"sincos(x)", {"sin", "cos", "(", "x", ")"}},
        {"arcctg(x)^2", {"arcctg", "(", "x", ")", "^", "2"}},
        {"f1(x)+f3x", {"f1", "(", "x", ")", "+", "f3", "x"}},
        {"0,5*x1", {"0,5", "*", "x1"}},
        {"((x))", {"(", "(", "x", ")", ")"}},
        {"sinальфа", {"sin", "альфа"}},
        {"альфаsin", {"альфаsin"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tokens(Tokenize(c.text)), c.tokens) << c.text;
}

TEST(TokenKindTest, KindsOfTokens)
{
    const struct {
        const char* token;
        int kind;
    } cases[] = {
        {"x", 0}, {"0,5", 0}, {"sinx", 0}, {"Sin", 0}, {"-3", 0}, {"f4", 0},  {"+", 1},  {"-", 1},
        {"*", 1}, {"/", 1},   {"^", 1},    {"(", 3},   {")", 4},  {"sin", 2}, {"f3", 2}, {"arcctg", 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TokenKind(c.token), c.kind) << c.token;
}

TEST(FuncNamesTest, SixteenNamesInTheirOrder)
{
    const std::vector<std::string> expected = {"sin",    "cos", "abs", "tg", "ctg",  "arctg", "arcctg", "arcsin",
                                               "arccos", "exp", "ln",  "lg", "sqrt", "f1",    "f2",     "f3"};
    const auto& names = FuncNames();
    ASSERT_EQ(names.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(names[i], expected[i]);
        EXPECT_TRUE(IsFunctionName(expected[i]));
        EXPECT_EQ(FunctionIndex(expected[i]), static_cast<int>(i));
    }
    for (const char* text : {"SIN", "si", "sinx", "arc", "f", "f0", "", "log", "tan"}) {
        EXPECT_FALSE(IsFunctionName(text)) << text;
        EXPECT_EQ(FunctionIndex(text), -1) << text;
    }
}

TEST(IsNotNumberTest, PlainDecimalNumbersOnly)
{
    const struct {
        const char* token;
        bool notNumber;
    } cases[] = {
        {"0", false},  {"12", false}, {"0,5", false},  {"0.5", false},  {",5", false}, {"5.", false},
        {"", false},   {",", false},  {".", false},    {"-3", false},   {"+3", false}, {"-,", false},
        {"-", true},   {"+", true},   {"1,2,3", true}, {"1,2.3", true}, {"1e5", true}, {"x", true},
        {"--1", true}, {"3-", true},  {"1 ", true},    {"١", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsNotNumber(c.token), c.notNumber) << c.token;
}

TEST(IsValidNameTest, AsciiLettersAndDigitsNotStartingWithADigit)
{
    const struct {
        const char* token;
        bool valid;
    } cases[] = {
        {"x", true},    {"x1", true},   {"Alpha2", true}, {"pi", true},   {"Z9z", true},
        {"x_1", false}, {"1a", false},  {"альфа", false}, {"1e5", false}, {"2sinx", false},
        {"xя", false},  {"x.1", false}, {"é", false},     {"1", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidName(c.token), c.valid) << c.token;
}

// The list holds x at 0 and again at 6, and the first position wins. Case counts: l is at 2, L at
// 3, and X is not found.
TEST(IndexInListTest, FirstExactMatch)
{
    const std::vector<std::string> list = {"x", "t", "l", "L", "a", "b", "x"};
    EXPECT_EQ(IndexInList("x", list), 0);
    EXPECT_EQ(IndexInList("L", list), 3);
    EXPECT_EQ(IndexInList("l", list), 2);
    EXPECT_EQ(IndexInList("X", list), -1);
    EXPECT_EQ(IndexInList("", list), -1);
    EXPECT_EQ(IndexInList("x", {}), -1);
}

// Signs and function names are passed over, and the earliest bad operand wins: 1a is reported
// although x_1 is bad too. An empty text means that none was found.
TEST(FirstBadNameTest, FirstOperandThatIsNeitherNumberNorValidName)
{
    using test::QueueOf;
    EXPECT_EQ(FirstBadName(QueueOf({"x", "1a", "+", "x_1", "*"})), "1a");
    EXPECT_EQ(FirstBadName(QueueOf({"x", "0,5", "sin", "1,2,3", "+"})), "1,2,3");
    EXPECT_EQ(FirstBadName(QueueOf({"x", "y", "+", "sin"})), "");
    EXPECT_EQ(FirstBadName(QueueOf({})), "");

    const TMyQueue queue = QueueOf({"альфа", "2", "*"});
    EXPECT_EQ(FirstBadName(queue), "альфа");
    // The search must not use up the queue, since the same tokens are needed for evaluation
    // afterwards.
    EXPECT_EQ(queue.Count(), 3);
}

// The checking order of a function slot, from the text to the first bad name.
TEST(CheckingOrderTest, EachTextStopsAtItsStep)
{
    using test::CheckStep;
    // The step is the one at which checking stopped, and badName is filled only for kBadName.
    // kPassed promises no value: 2*^3 and 2(x) pass here and are found malformed by Evaluate.
    const struct {
        const char* text;
        CheckStep step;
        const char* badName;
    } cases[] = {
        {"   ", test::kNotGiven, ""},
        {"", test::kNotGiven, ""},
        {")(", test::kBadBrackets, ""},
        {"((x)", test::kBadBrackets, ""},
        {"(x))+(", test::kBadBrackets, ""},
        {"x*-1", test::kBadSyntax, ""},
        {"sin()", test::kBadSyntax, ""},
        {"x+()", test::kBadSyntax, ""},
        {"x^-1", test::kPassed, ""},
        {"2*^3", test::kPassed, ""},
        {"2(x)", test::kPassed, ""},
        {"x y", test::kPassed, ""},
        {"sinx", test::kPassed, ""},
        {"x1+Alpha2", test::kPassed, ""},
        {"0,5+0.5", test::kPassed, ""},
        {",", test::kPassed, ""},
        {"2sinx", test::kBadName, "2sinx"},
        {"x_1", test::kBadName, "x_1"},
        {"1a", test::kBadName, "1a"},
        {"альфа", test::kBadName, "альфа"},
        {"1e5", test::kBadName, "1e5"},
        {"1,2,3", test::kBadName, "1,2,3"},
        // Operands keep their written order in postfix form: the first bad one is reported.
        {"x_1^(2*бета)+1a", test::kBadName, "x_1"},
        {"sin(2*бета)+1a", test::kBadName, "бета"},
        {"c + гамма1 * x", test::kBadName, "гамма1"},
    };
    for (const auto& c : cases) {
        const test::CompiledText compiled = CompileText(c.text);
        EXPECT_EQ(compiled.failed, c.step) << c.text;
        EXPECT_EQ(compiled.badName, c.badName) << c.text;
    }
}

// Blanks are removed before the text is cut into tokens, so nothing marks the gap: x y becomes the
// single operand xy, not two operands without a sign between them.
TEST(CheckingOrderTest, BlanksJoinNames)
{
    const test::CompiledText compiled = CompileText("x y");
    EXPECT_EQ(Tokens(compiled.postfix), std::vector<std::string>{"xy"});
}

}  // namespace
}  // namespace teplo
