// The statement document the program ships: its lines must hold the roles the
// filling relies on.

#include "statement/document_lines.h"
#include "statement/rtf_reader.h"
#include "statement/statement_filler.h"

#include "rtf_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace teplo {
namespace {

using test::IsValidUtf8;

std::filesystem::path ProblemFile()
{
    return std::filesystem::path(__FILE__).parent_path() / ".." / ".." / "opt" / "Problem.rtf";
}

// Reads the shipped file afresh for each test, so a test may fill its document without affecting
// the others.
class ProblemDocument : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto read = ReadRtfFile(ProblemFile());
        // A fatal failure in SetUp keeps the test body from running, and the dereference below
        // needs a value.
        ASSERT_TRUE(read.has_value()) << ProblemFile();
        document = *read;
        lines = test::ParagraphTexts(document);
        // Lets the tests index lines up to 29 without checks of their own.
        ASSERT_GE(lines.size(), 30u);
    }

    RichDocument document;
    // The texts as read. They are copies, so they still hold the original wording after a test
    // fills the document.
    std::vector<std::string> lines;
};

bool EndsWith(const std::string& text, const std::string& end)
{
    // The size is compared first because the subtraction is unsigned: for a text shorter than the
    // ending it would wrap to a huge position, and compare would throw.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST_F(ProblemDocument, IsCleanRussianText)
{
    EXPECT_EQ(lines[0], "Постановка задачи");
    EXPECT_TRUE(document.paragraphs[0].runs[0].format.bold);
    for (const std::string& line : lines) {
        EXPECT_TRUE(IsValidUtf8(line)) << line;
        // No markup, no undecoded byte and no fallback character shows through.
        for (const char* leak : {"\\", "{", "}", "?", "\uFFFD"})
            EXPECT_EQ(line.find(leak), std::string::npos) << line;
    }
}

TEST_F(ProblemDocument, ProblemLinesEndWhereTheirValuesGo)
{
    // The trailing spaces matter, as the value is appended directly: "L = " and "10" give "L =
    // 10".
    const std::vector<std::pair<int, std::string>> roles = {
        {5, "L = "}, {6, "a² = "}, {7, "b = "}, {8, "f(x,t) = "}, {11, "φ(x) = "},
    };
    for (const auto& [line, end] : roles)
        EXPECT_TRUE(EndsWith(lines[line], end)) << line << ": " << lines[line];
}

TEST_F(ProblemDocument, BoundaryBlocksStateTheirConditions)
{
    const std::vector<std::pair<int, std::string>> roles = {
        {14, "u(0,t) = μ(t)"},
        {15, "mu="},
        {16, "u(L,t) = ν(t)"},
        {17, "nu="},
        {18, "−k0·∂u/∂x(0,t) = Q0(t)"},
        {19, "Q0="},
        {20, "k0="},
        {21, "kL·∂u/∂x(L,t) = QL(t)"},
        {22, "QL="},
        {23, "kL="},
        {24, "∂u/∂x(0,t) = h0·(u(0,t) − Q0(t))"},
        {25, "Q0="},
        {26, "h0="},
        {27, "−∂u/∂x(L,t) = hL·(u(L,t) − QL(t))"},
        {28, "QL="},
        {29, "hL="},
    };
    for (const auto& [line, text] : roles)
        EXPECT_NE(lines[line].find(text), std::string::npos) << line << ": " << lines[line];
}

TEST_F(ProblemDocument, FormulasAreInItalics)
{
    const auto& equation = document.paragraphs[2];
    EXPECT_TRUE(std::ranges::all_of(equation.runs, [](const TextRun& run) { return run.format.italic; }));
    const auto& heading = document.paragraphs[14].runs;
    // The formula is the middle run, between two others; fatal because the runs are indexed next.
    ASSERT_EQ(heading.size(), 3u);
    EXPECT_FALSE(heading[0].format.italic);
    EXPECT_EQ(heading[1].text, "u(0,t) = μ(t)");
    EXPECT_TRUE(heading[1].format.italic);
}

TEST_F(ProblemDocument, FillsWithTheExperimentsValues)
{
    StatementValues values;
    // Left kind 1 keeps the heading at 18 and fills 19 and 20, while the left exchange heading at
    // 24 becomes "*". Right kind 2 keeps the heading at 27 and fills 28 and 29.
    values.leftKind = 1;
    values.rightKind = 2;
    values.L = "10";
    values.Q0 = "0,6";
    values.k0 = "0,5";
    values.QL = "t";
    values.hL = "0,2";
    DocumentLines statement(document);
    FillStatement(statement, values);

    EXPECT_EQ(statement.LineCount(), static_cast<int>(lines.size()));
    EXPECT_EQ(statement.LineText(5), lines[5] + "10");
    EXPECT_EQ(statement.LineText(18), lines[18]);
    EXPECT_EQ(statement.LineText(19), "Q0=0,6");
    EXPECT_EQ(statement.LineText(20), "k0=0,5");
    EXPECT_EQ(statement.LineText(24), "*");
    EXPECT_EQ(statement.LineText(27), lines[27]);
    EXPECT_EQ(statement.LineText(28), "QL=t");
    EXPECT_EQ(statement.LineText(29), "hL=0,2");
    // The formula letter keeps its italics; the value follows in the line's own format.
    const auto& rod = document.paragraphs[5].runs;
    // Still three runs after filling: the value has joined the plain run after the letter instead
    // of forming a fourth.
    ASSERT_EQ(rod.size(), 3u);
    EXPECT_TRUE(rod[1].format.italic);
    EXPECT_EQ(rod[2].text, " = 10");
    EXPECT_FALSE(rod[2].format.italic);
}

TEST_F(ProblemDocument, TheSchemeLineNamesTheExplicitSchemeUnlessAnotherIsGiven)
{
    ASSERT_GT(lines.size(), static_cast<std::size_t>(kSchemeLine));
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(lines[kSchemeLine].rfind("Решение находится по явной разностной схеме", 0), 0u) << lines[kSchemeLine];
    StatementValues values;
    // No scheme is set yet, so the line must stay as it was. That also lets the second filling
    // below work on the same document.
    DocumentLines kept(document);
    FillStatement(kept, values);
    EXPECT_EQ(kept.LineText(kSchemeLine), lines[kSchemeLine]);
    values.scheme = "Решение находится по схеме с весами σ = 1 (неявной), устойчивой при любом r.";
    DocumentLines weighted(document);
    FillStatement(weighted, values);
    EXPECT_EQ(weighted.LineText(kSchemeLine), values.scheme);
}

}  // namespace
}  // namespace teplo
