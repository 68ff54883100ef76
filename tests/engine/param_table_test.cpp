#include "engine/param_table.h"

#include "compile_steps.h"
#include "engine/errors.h"
#include "engine/evaluate.h"
#include "engine/numbers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace teplo {
namespace {

using test::CompileText;
using test::QueueOf;
using test::Tokens;

// The lists differ in x alone, which is thus a variable under the first and a parameter under the
// second. Their order matters: values for substitution are matched to the names by position.
const std::vector<std::string> kFxtNames = {"x", "t", "l", "L", "a", "b"};
const std::vector<std::string> kMuNames = {"t", "l", "L", "a", "b"};

// Row 0 of columns 1 and up.
std::vector<std::string> Names(const ParamTable& table)
{
    std::vector<std::string> names;
    for (int c = 1; c < table.ColCount(); ++c)
        names.push_back(table.Cell(c, 0));
    return names;
}

// Runs over the same columns as Names, so the two lists match position by position.
std::vector<std::string> Values(const ParamTable& table)
{
    std::vector<std::string> values;
    for (int c = 1; c < table.ColCount(); ++c)
        values.push_back(table.Cell(c, 1));
    return values;
}

class ParamTableTest : public ::testing::Test {
protected:
    void SetUp() override { InitParamTable(table); }

    // Returns what AddParams returns: the columns in use with the headings counted, or 1 when no
    // parameter was found. The check is an EXPECT because ASSERT works only in functions returning
    // void.
    int Add(const std::string& text, const std::vector<std::string>& varNames)
    {
        const test::CompiledText compiled = CompileText(text);
        EXPECT_EQ(compiled.failed, test::kPassed) << text;
        return AddParams(compiled.postfix, table, varNames);
    }

    PlainParamTable table;
};

TEST(PlainParamTableTest, CellsOutsideReadEmptyAndTakeNoWrites)
{
    PlainParamTable table;
    EXPECT_EQ(table.ColCount(), 2);
    // The revision tells whether the table changed; writes that hit no cell must leave it as it
    // was.
    const auto before = table.Revision();
    // One write past the last column, one past the last row and one before the first column.
    table.SetCell(2, 0, "c");
    table.SetCell(0, 2, "c");
    table.SetCell(-1, 0, "c");
    EXPECT_EQ(table.Cell(2, 0), "");
    EXPECT_EQ(table.Cell(0, 2), "");
    EXPECT_EQ(table.Cell(-1, 0), "");
    EXPECT_EQ(table.Revision(), before);

    table.SetColCount(3);
    table.SetCell(2, 1, "1,5");
    EXPECT_EQ(table.Cell(2, 1), "1,5");
    EXPECT_GT(table.Revision(), before);
    // Narrowing drops the cells of the lost column, so widening again must bring back an empty
    // cell and not the old "1,5".
    table.SetColCount(2);
    table.SetColCount(3);
    EXPECT_EQ(table.Cell(2, 1), "");
}

TEST_F(ParamTableTest, NewTableHasTheHeadingsAndAnEmptyPlaceholder)
{
    EXPECT_EQ(table.ColCount(), 2);
    EXPECT_EQ(table.Cell(0, 0), "Параметр");
    EXPECT_EQ(table.Cell(0, 1), "Значение");
    EXPECT_EQ(table.Cell(1, 0), "");
    EXPECT_EQ(table.Cell(1, 1), "");
}

TEST_F(ParamTableTest, ParametersAreAddedInOrderOfFirstMeetingWithZeroValues)
{
    // Three columns: the headings, c and d. c takes over the empty placeholder; had it been added
    // behind, the result would be 4.
    EXPECT_EQ(Add("c*x+d", kFxtNames), 3);
    EXPECT_EQ(Names(table), (std::vector<std::string>{"c", "d"}));
    EXPECT_EQ(Values(table), (std::vector<std::string>{"0,0", "0,0"}));

    // c is known and t is a variable, so nothing is added.
    EXPECT_EQ(Add("c*t", kMuNames), 3);
    EXPECT_EQ(table.ColCount(), 3);

    // x is no variable of mu(t); letter case makes C another name.
    EXPECT_EQ(Add("x+C*sin(c)+2,5+L", kMuNames), 5);
    // Known names keep their columns and new ones go behind them in order of meeting. sin, the
    // number 2,5 and the variable L register nothing.
    EXPECT_EQ(Names(table), (std::vector<std::string>{"c", "d", "x", "C"}));
    EXPECT_EQ(ParamColumn(table, "x"), 3);
    EXPECT_EQ(ParamColumn(table, "C"), 4);
}

TEST_F(ParamTableTest, AnExpressionWithoutParametersLeavesThePlaceholder)
{
    // The result is 1 although the table keeps two columns: the empty placeholder is not counted.
    EXPECT_EQ(Add("sin(x)*t+L/2", kFxtNames), 1);
    EXPECT_EQ(table.ColCount(), 2);
    EXPECT_EQ(table.Cell(1, 0), "");
    EXPECT_EQ(table.Cell(1, 1), "");
}

TEST_F(ParamTableTest, RepeatedNamesMakeOneColumn)
{
    EXPECT_EQ(Add("k*k+k", kFxtNames), 2);
    EXPECT_EQ(Names(table), std::vector<std::string>{"k"});
}

TEST_F(ParamTableTest, AnUnnamedColumnAmongNamedOnesIsNotOverwritten)
{
    // Column 1 stays unnamed while column 2 holds c. An empty column is taken over only when it
    // stands alone beside the headings, so d goes to column 3.
    table.SetColCount(3);
    table.SetCell(2, 0, "c");
    table.SetCell(2, 1, "2,5");
    EXPECT_EQ(Add("c+d", kFxtNames), 4);
    EXPECT_EQ(Names(table), (std::vector<std::string>{"", "c", "d"}));
    EXPECT_EQ(Values(table), (std::vector<std::string>{"", "2,5", "0,0"}));
}

TEST(AddParamsTest, TooNarrowTableKeepsItsHeadings)
{
    PlainParamTable table;
    // With the headings as its only column the table has no placeholder. The parameter must get a
    // new column and must not be written over column 0.
    table.SetColCount(1);
    table.SetCell(0, 0, "Параметр");
    EXPECT_EQ(AddParams(CompileText("c").postfix, table, kFxtNames), 2);
    EXPECT_EQ(table.Cell(0, 0), "Параметр");
    EXPECT_EQ(table.Cell(1, 0), "c");
    EXPECT_EQ(table.Cell(1, 1), "0,0");
}

TEST_F(ParamTableTest, ParamColumnSearchesExactlyFromColumnZero)
{
    Add("c+d", kFxtNames);
    EXPECT_EQ(ParamColumn(table, "c"), 1);
    EXPECT_EQ(ParamColumn(table, "d"), 2);
    EXPECT_EQ(ParamColumn(table, "D"), -1);
    EXPECT_EQ(ParamColumn(table, "e"), -1);
    // The search includes the headings, so 0 is a possible result; a missing name is told by -1.
    EXPECT_EQ(ParamColumn(table, "Параметр"), 0);
}

TEST_F(ParamTableTest, ValueCheckNormalisesPointsAndTestsEveryColumn)
{
    const struct {
        const char* typed;
        const char* stored;
        bool valid;
    } cases[] = {
        {"2.5", "2,5", true},  {"2,5", "2,5", true},      {"-3", "-3", true},        {"+3", "+3", true},
        {"0,0", "0,0", true},  {"7", "7", true},          {"-.5", "-,5", true},      {"", "", false},
        {"abc", "abc", false}, {"1,2,3", "1,2,3", false}, {"1.2.3", "1,2,3", false}, {"1e5", "1e5", false},
        {",", ",", false},     {".", ",", false},         {"-", "-", false},         {" 1", " 1", false},
    };
    Add("c+d", kFxtNames);
    for (const auto& c : cases) {
        table.SetCell(1, 1, "1");
        table.SetCell(2, 1, c.typed);
        EXPECT_EQ(CheckParamValues(table), c.valid) << c.typed;
        EXPECT_EQ(table.Cell(2, 1), c.stored) << c.typed;

        // A bad value in any column fails the whole table.
        table.SetCell(1, 1, "x");
        EXPECT_FALSE(CheckParamValues(table)) << c.typed;
    }
}

TEST_F(ParamTableTest, SubstitutionPutsValuesInPlaceOfNames)
{
    // Registers c in column 1 and d in column 2, where the values are written next.
    Add("c*x+d", kFxtNames);
    table.SetCell(1, 1, "2,5");
    table.SetCell(2, 1, "-1");
    TMyQueue work = CompileText("c*x+d").postfix;
    SubstituteValues(table, work, kFxtNames, {"0,5", "0", "10", "10", "1", "1"});
    // c and d come from the table and x from the first of the passed values; the operators keep
    // their places.
    EXPECT_EQ(Tokens(work), (std::vector<std::string>{"2,5", "0,5", "*", "-1", "+"}));
}

TEST_F(ParamTableTest, SubstitutionLeavesNumbersOperatorsAndFunctions)
{
    TMyQueue work = CompileText("sin(t)^2,5-arcctg(L)/f2(3)").postfix;
    // The table has no named column, so a function or number taken for a parameter would raise. L
    // gets 20, the third value, as it is the third name.
    SubstituteValues(table, work, kMuNames, {"0,1", "10", "20", "1", "1"});
    EXPECT_EQ(test::Joined(work), "0,1 sin 2,5 ^ 20 arcctg 3 f2 / -");
}

TEST_F(ParamTableTest, AVariableIsNeverTakenFromTheTable)
{
    Add("x", kMuNames);  // a parameter x of mu(t)
    table.SetCell(1, 1, "7");
    TMyQueue work = CompileText("x").postfix;
    SubstituteValues(table, work, kFxtNames, {"3", "0", "10", "10", "1", "1"});
    EXPECT_EQ(Tokens(work), std::vector<std::string>{"3"});
}

TEST_F(ParamTableTest, NamesWithoutValuesRaise)
{
    // First c has no column in the table. Then c is registered and b fails instead: it is a
    // variable, the sixth name, but only two values are passed.
    TMyQueue missingParameter = CompileText("c+1").postfix;
    EXPECT_THROW(SubstituteValues(table, missingParameter, kFxtNames, {"0", "0", "10", "10", "1", "1"}),
                 MissingParameterError);

    Add("c", kFxtNames);
    TMyQueue missingVariable = CompileText("c+b").postfix;
    EXPECT_THROW(SubstituteValues(table, missingVariable, kFxtNames, {"0", "0"}), MissingParameterError);
}

class ParamValuesEvaluateTest : public ::testing::TestWithParam<char> {
protected:
    void SetUp() override
    {
        SetDecimalSeparator(GetParam());
        InitParamTable(table);
    }
    // The separator outlives the test, so the comma is put back for the tests that follow.
    void TearDown() override { SetDecimalSeparator(','); }

    PlainParamTable table;
};

INSTANTIATE_TEST_SUITE_P(BothSeparators, ParamValuesEvaluateTest, ::testing::Values(',', '.'));

// The table keeps values with a comma whatever the program's separator.
TEST_P(ParamValuesEvaluateTest, TableValuesEvaluateUnderEitherSeparator)
{
    const test::CompiledText compiled = CompileText("c*x+d");
    ASSERT_EQ(AddParams(compiled.postfix, table, kFxtNames), 3);
    // Typed with a point; the check below stores it as "2,5".
    table.SetCell(1, 1, "2.5");
    table.SetCell(2, 1, "-1");
    ASSERT_TRUE(CheckParamValues(table));

    std::vector<std::string> values;
    for (double v : {0.5, 0.0, 10.0, 10.0, 1.0, 1.0})
        values.push_back(RealForm(v));
    TMyQueue work = compiled.postfix;
    SubstituteValues(table, work, kFxtNames, values);
    int code = -1;
    // 2.5 * 0.5 - 1 is exact in binary, so plain equality holds.
    EXPECT_EQ(Evaluate(work, code), 0.25);
    EXPECT_EQ(code, 0);
}

}  // namespace
}  // namespace teplo
