// A series of any length in bounded memory: the points kept evenly spread, the first and the
// latest always among them.

#include "analysis/thinned_series.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace teplo {
namespace {

// Adds points t = k, value 10·k, for k = first, …, last − 1.
void AddPoints(ThinnedSeries& series, int first, int last)
{
    for (int k = first; k < last; ++k)
        series.Add(k, std::array{10.0 * k});
}

class ThinnedSeriesOfLength : public ::testing::TestWithParam<int> {};

TEST_P(ThinnedSeriesOfLength, KeepsEvenlySpreadPointsWithinItsCapacity)
{
    const int count = GetParam();
    ThinnedSeries series(1, 16);
    AddPoints(series, 0, count);
    ASSERT_LE(series.Size(), 16u);
    ASSERT_GE(series.Size(), std::min(count, 9));  // thinning halves at most
    EXPECT_EQ(series.AddedCount(), static_cast<std::uint64_t>(count));
    EXPECT_EQ(series.T(0), 0);
    EXPECT_EQ(series.T(series.Size() - 1), count - 1);
    // Every point but the latest on one step from the first; each its own value.
    const double step = series.Size() > 2 ? series.T(1) - series.T(0) : 1;
    for (std::size_t k = 0; k < series.Size(); ++k) {
        EXPECT_EQ(series.Value(k, 0), 10 * series.T(k));
        if (k + 1 < series.Size()) {
            EXPECT_EQ(series.T(k), k * step) << k;
        }
    }
    if (series.Size() > 1) {
        EXPECT_LT(series.T(series.Size() - 1) - series.T(series.Size() - 2), 2 * step);
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, ThinnedSeriesOfLength, ::testing::Values(1, 2, 16, 17, 18, 33, 100, 1000, 12345));

TEST(ThinnedSeries, StartsAfreshAndFillsMissingValues)
{
    ThinnedSeries series(2, 3);
    AddPoints(series, 0, 50);
    series.Clear();
    EXPECT_TRUE(series.Empty());
    EXPECT_EQ(series.AddedCount(), 0u);
    series.Add(5, std::array{1.0});
    ASSERT_EQ(series.Size(), 1u);
    EXPECT_EQ(series.Columns(), 2u);
    EXPECT_EQ(series.Value(0, 0), 1);
    EXPECT_TRUE(std::isnan(series.Value(0, 1)));
    AddPoints(series, 1, 3);  // one step from the first again, as after Clear
    EXPECT_EQ(series.T(1), 1);
}

}  // namespace
}  // namespace teplo
