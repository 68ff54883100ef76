#include "statement/statement_filler.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace teplo {
namespace {

// Access goes through at(), so an index outside the statement throws and fails the test instead of
// touching foreign memory; a negative index turns into a huge one and throws too.
class VectorLines final : public StatementLines {
public:
    explicit VectorLines(int count)
    {
        for (int i = 0; i < count; ++i)
            lines.push_back("line " + std::to_string(i));
    }
    int LineCount() const override { return static_cast<int>(lines.size()); }
    std::string LineText(int index) const override { return lines.at(static_cast<std::size_t>(index)); }
    void ReplaceLine(int index, const std::string& text) override { lines.at(static_cast<std::size_t>(index)) = text; }

    std::vector<std::string> lines;
};

constexpr int kFullStatement = 31;

// The texts all differ from one another, so two values put in each other's place cannot go
// unnoticed.
StatementValues Values(int leftKind, int rightKind)
{
    StatementValues values;
    values.leftKind = leftKind;
    values.rightKind = rightKind;
    values.L = "10";
    values.aa = "1,5";
    values.b = "-2";
    values.f = "0,6";
    values.fi = "0,3*sin(3,14*x/l)+0,1*x+0,1";
    values.mu = "0,6+t";
    values.nu = "0,7";
    values.Q0 = "sin(t)";
    values.QL = "f1(t)";
    values.k0 = "0,5";
    values.kL = "0,4";
    values.h0 = "0,3";
    values.hL = "0,2";
    return values;
}

std::vector<std::string> Filled(int count, const StatementValues& values)
{
    VectorLines lines(count);
    FillStatement(lines, values);
    return lines.lines;
}

// The statement's fixed lines, written out line by line.
using LineTexts = std::map<int, std::string>;

LineTexts ChosenLines(bool left, int kind, const StatementValues& v)
{
    if (left) {
        switch (kind) {
        case 0: return {{15, "mu=" + v.mu}};
        case 1: return {{19, "Q0=" + v.Q0}, {20, "k0=" + v.k0}};
        case 2: return {{25, "Q0=" + v.Q0}, {26, "h0=" + v.h0}};
        }
    } else {
        switch (kind) {
        case 0: return {{17, "nu=" + v.nu}};
        case 1: return {{22, "QL=" + v.QL}, {23, "kL=" + v.kL}};
        case 2: return {{28, "QL=" + v.QL}, {29, "hL=" + v.hL}};
        }
    }
    return {};
}

std::vector<int> BlankedLines(bool left, int kind)
{
    static const std::map<std::pair<bool, int>, std::vector<int>> blanked = {
        {{true, 0}, {18, 19, 20, 24, 25, 26}}, {{false, 0}, {21, 22, 23, 27, 28, 29}},
        {{true, 1}, {14, 15, 24, 25, 26}},     {{false, 1}, {16, 17, 27, 28, 29}},
        {{true, 2}, {14, 15, 18, 19, 20}},     {{false, 2}, {16, 17, 21, 22, 23}},
    };
    const auto it = blanked.find({left, kind});
    return it == blanked.end() ? std::vector<int>{} : it->second;
}

std::vector<std::string> Expected(const StatementValues& v)
{
    std::vector<std::string> lines = VectorLines(kFullStatement).lines;
    // The problem lines keep their own text and get the value appended, unlike the boundary lines
    // below, which are overwritten.
    for (const auto& [line, value] : LineTexts{{5, v.L}, {6, v.aa}, {7, v.b}, {8, v.f}, {11, v.fi}})
        lines[line] += value;
    for (const bool left : {true, false}) {
        const int kind = left ? v.leftKind : v.rightKind;
        for (const auto& [line, text] : ChosenLines(left, kind, v))
            lines[line] = text;
        for (const int line : BlankedLines(left, kind))
            lines[line] = "*";
    }
    return lines;
}

TEST(StatementFiller, FillsProblemLinesAndTheChosenBlockOfEachEnd)
{
    for (int left = 0; left <= 2; ++left)
        for (int right = 0; right <= 2; ++right) {
            const StatementValues values = Values(left, right);
            EXPECT_EQ(Filled(kFullStatement, values), Expected(values)) << "left " << left << ", right " << right;
        }
}

TEST(StatementFiller, LeftFluxRightExchange)
{
    const std::vector<std::string> lines = Filled(kFullStatement, Values(1, 2));
    for (int line : {14, 15, 16, 17, 21, 22, 23, 24, 25, 26})
        EXPECT_EQ(lines[line], "*") << line;
    // The first line of a chosen block is its heading and stays as it was; only the lines after it
    // take values.
    EXPECT_EQ(lines[18], "line 18");
    EXPECT_EQ(lines[27], "line 27");
    EXPECT_EQ(lines[19], "Q0=sin(t)");
    EXPECT_EQ(lines[20], "k0=0,5");
    EXPECT_EQ(lines[28], "QL=f1(t)");
    EXPECT_EQ(lines[29], "hL=0,2");
}

TEST(StatementFiller, BoxTextsGoInUnconverted)
{
    // Text that is no number is copied as typed, and an empty box still leaves its label, so the
    // line reads "kL=" and not "*".
    StatementValues values = Values(1, 1);
    values.k0 = "не число";
    values.kL = "";
    const std::vector<std::string> lines = Filled(kFullStatement, values);
    EXPECT_EQ(lines[20], "k0=не число");
    EXPECT_EQ(lines[23], "kL=");
}

TEST(StatementFiller, KindOutsideTheListChangesNoBoundaryLine)
{
    // -1 and 3 lie just outside the valid range on either side. Neither end is then filled or
    // blanked, but the problem lines still are.
    const std::vector<std::string> lines = Filled(kFullStatement, Values(-1, 3));
    for (int line = 14; line <= 29; ++line)
        EXPECT_EQ(lines[line], "line " + std::to_string(line));
    EXPECT_EQ(lines[5], "line 510");
}

TEST(StatementFiller, ShortStatementGetsTheLinesItHas)
{
    for (int left = 0; left <= 2; ++left)
        for (int right = 0; right <= 2; ++right) {
            const std::vector<std::string> full = Filled(kFullStatement, Values(left, right));
            for (int count : {0, 1, 5, 6, 9, 12, 15, 16, 19, 22, 25, 29}) {
                const std::vector<std::string> shorter = Filled(count, Values(left, right));
                EXPECT_EQ(shorter, std::vector<std::string>(full.begin(), full.begin() + count))
                    << count << " lines, left " << left << ", right " << right;
            }
        }
}

}  // namespace
}  // namespace teplo
