#include "results/history_csv.h"

#include "engine/numbers.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace teplo {
namespace {

Layer Made(double t, std::int64_t number, std::vector<double> x, std::vector<double> u)
{
    return Layer{t, number, std::move(x), std::move(u)};
}

// A separator at the end of a line adds no field, since getline finds nothing after it: "1;2;"
// gives two fields, just as "1;2" does.
std::vector<std::string> Fields(const std::string& line, char field)
{
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string item; std::getline(in, item, field);)
        fields.push_back(item);
    return fields;
}

class HistoryCsvTest : public ::testing::TestWithParam<char> {};

TEST_P(HistoryCsvTest, EveryLayerKeptIsALineUnderTheNodes)
{
    RunHistory history;
    history.Record(Made(0, 0, {0, 0.5, 1}, {0.1, 0.2, 0.3}));
    history.Record(Made(0.1, 1, {0, 0.5, 1}, {1.0 / 3, -2.5, 1e-5}));
    const std::string expected = GetParam() == ',' ? "# слои: 2 из 2 (все); узлы: 3 из 3 (все)\n"
                                                     "t;0;0,5;1\n0;0,1;0,2;0,3\n0,1;0,3333333333333333;-2,5;1e-05\n"
                                                   : "# слои: 2 из 2 (все); узлы: 3 из 3 (все)\n"
                                                     "t,0,0.5,1\n0,0.1,0.2,0.3\n0.1,0.3333333333333333,-2.5,1e-05\n";
    EXPECT_EQ(HistoryCsv(history, GetParam()), expected);
}

// Thinned in time and across, the comment says how, and every number reads back the same.
TEST_P(HistoryCsvTest, AThinnedHistorySaysHowAndReadsBack)
{
    const char separator = GetParam();
    RunHistory history(64 * 1024, 5);
    std::vector<double> x;
    for (int i = 0; i <= 100; ++i)
        x.push_back(i * 0.01);
    for (std::int64_t number = 0; number < 500; ++number) {
        std::vector<double> u;
        // Sevenths here and thirds in t mostly have no short decimal form, so digits lost in the
        // text would show on reading back.
        for (double at : x)
            u.push_back(at * number / 7.0);
        history.Record(Made(number / 3.0, number, x, u));
    }
    // The comment line expected below is worded for a history thinned both ways; with everything
    // kept it would say "все".
    ASSERT_GT(history.Step(), 1u);
    ASSERT_EQ(history.X().size(), 5u);
    std::istringstream csv(HistoryCsv(history, separator));
    std::string line;
    ASSERT_TRUE(std::getline(csv, line));
    EXPECT_EQ(line, "# слои: " + std::to_string(history.LayerCount()) + " из 500 (каждый " +
                        std::to_string(history.Step()) + "-й и последний); узлы: 5 из 101 (равномерно, оба конца)");

    const char field = separator == ',' ? ';' : ',';
    const NumberSyntax syntax{separator, false, false};
    ASSERT_TRUE(std::getline(csv, line));
    std::vector<std::string> fields = Fields(line, field);
    ASSERT_EQ(fields.size(), 6u);
    EXPECT_EQ(fields[0], "t");
    // The comparison is exact, and text that doesn't parse gives an empty optional, which equals
    // no number.
    for (std::size_t c = 0; c < 5; ++c)
        EXPECT_EQ(ParseReal(fields[c + 1], syntax), history.X()[c]);
    for (std::size_t k = 0; k < history.LayerCount(); ++k) {
        ASSERT_TRUE(std::getline(csv, line)) << k;
        fields = Fields(line, field);
        ASSERT_EQ(fields.size(), 6u) << line;
        EXPECT_EQ(ParseReal(fields[0], syntax), history.T(k));
        for (std::size_t c = 0; c < 5; ++c)
            EXPECT_EQ(ParseReal(fields[c + 1], syntax), history.U(k)[c]) << line;
    }
    EXPECT_FALSE(std::getline(csv, line));
}

INSTANTIATE_TEST_SUITE_P(BothSeparators, HistoryCsvTest, ::testing::Values(',', '.'));

TEST(HistoryCsv, AnEmptyHistoryIsItsCommentAlone)
{
    // Without layers there are no nodes to head the columns, so the heading line is left out too.
    EXPECT_EQ(HistoryCsv(RunHistory(), ','), "# слои: 0 из 0 (все); узлы: 0 из 0 (все)\n");
}

}  // namespace
}  // namespace teplo
