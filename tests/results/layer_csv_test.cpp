#include "results/layer_csv.h"

#include "engine/numbers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace teplo {
namespace {

// Every class of finite double: zeros, subnormals, the extremes, values that take all 17
// digits, and random bit patterns over the whole range.
std::vector<double> SampleDoubles()
{
    using limits = std::numeric_limits<double>;
    std::vector<double> values = {0.0,
                                  -0.0,
                                  limits::denorm_min(),
                                  -limits::denorm_min(),
                                  limits::min(),
                                  limits::max(),
                                  limits::lowest(),
                                  limits::epsilon(),
                                  0.1,
                                  0.3,
                                  1.0 / 3,
                                  2.0 / 3,
                                  1e-300,
                                  1e300,
                                  123456789012345678.0,
                                  5e-324,
                                  2.2250738585072009e-308,
                                  0.30000000000000004,
                                  9007199254740993.0,
                                  -1.5,
                                  1e21,
                                  1e22,
                                  1e-7};
    std::mt19937_64 random(13);
    while (values.size() < 20000) {
        const double value = std::bit_cast<double>(random());
        if (std::isfinite(value))
            values.push_back(value);
    }
    return values;
}

// Comparing with == would take 0.0 and -0.0 for equal and miss a lost sign.
bool SameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

class LayerCsvTest : public ::testing::TestWithParam<char> {};

TEST_P(LayerCsvTest, EveryDoubleReadsBackTheSame)
{
    const char separator = GetParam();
    const char field = separator == ',' ? ';' : ',';
    EXPECT_EQ(CsvFieldSeparator(separator), field);

    const std::vector<double> values = SampleDoubles();
    // u holds the same values backwards, so swapped columns or a wrong index don't pass unnoticed.
    Layer layer{0.1, 30, values, std::vector<double>(values.rbegin(), values.rend())};
    std::istringstream csv(LayerCsv(layer, separator));
    std::string line;
    ASSERT_TRUE(std::getline(csv, line));
    EXPECT_EQ(line, separator == ',' ? "# t = 0,1   слой 30" : "# t = 0.1   слой 30");
    ASSERT_TRUE(std::getline(csv, line));
    EXPECT_EQ(line, std::string("x") + field + "u");

    const NumberSyntax syntax{separator, false, false};
    for (std::size_t i = 0; i < values.size(); ++i) {
        ASSERT_TRUE(std::getline(csv, line)) << i;
        const std::size_t at = line.find(field);
        ASSERT_NE(at, std::string::npos) << line;
        // A second separator would mean that a number contains it and the line no longer splits
        // into x and u.
        ASSERT_EQ(line.find(field, at + 1), std::string::npos) << line;
        const std::optional<double> x = ParseReal(std::string_view(line).substr(0, at), syntax);
        const std::optional<double> u = ParseReal(std::string_view(line).substr(at + 1), syntax);
        ASSERT_TRUE(x && u) << line;
        EXPECT_TRUE(SameBits(*x, layer.x[i])) << line;
        EXPECT_TRUE(SameBits(*u, layer.u[i])) << line;
    }
    EXPECT_FALSE(std::getline(csv, line)) << line;
}

TEST_P(LayerCsvTest, NumbersAreShortAndTheOtherSeparatorNeverShows)
{
    const char separator = GetParam();
    // 0.2 must come out as written, not with all 17 digits, and 1e-5 keeps its exponent form under
    // either separator.
    const Layer layer{1.0 / 30, 7, {0, 0.2, 0.4, 10}, {0.6, 0.3, 1e-5, -2.5}};
    const std::string expected = separator == ','
                                     ? "# t = 0,03333333333333333   слой 7\nx;u\n0;0,6\n0,2;0,3\n0,4;1e-05\n10;-2,5\n"
                                     : "# t = 0.03333333333333333   слой 7\nx,u\n0,0.6\n0.2,0.3\n0.4,1e-05\n10,-2.5\n";
    EXPECT_EQ(LayerCsv(layer, separator), expected);
}

INSTANTIATE_TEST_SUITE_P(BothSeparators, LayerCsvTest, ::testing::Values(',', '.'));

}  // namespace
}  // namespace teplo
