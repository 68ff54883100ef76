// The weighted sweep's row kernels on each road the processor has against the rows written out:
// the same doubles, and a value that is not finite told wherever it lies.

#include "experiment/sweep_rows.h"
#include "road_test.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace teplo {
namespace {

std::vector<double> Uniform(std::mt19937_64& gen, std::size_t count, double spread)
{
    std::uniform_real_distribution<double> value(-spread, spread);
    std::vector<double> values(count);
    for (double& v : values)
        v = value(gen);
    return values;
}

std::vector<std::uint64_t> Bits(const std::vector<double>& values)
{
    std::vector<std::uint64_t> bits;
    for (double v : values)
        bits.push_back(std::bit_cast<std::uint64_t>(v));
    return bits;
}

class SweepRowsRoad : public test::RoadTest {};
INSTANTIATE_TEST_SUITE_P(Roads, SweepRowsRoad, testing::ValuesIn(kCpuRoads), test::RoadTestName);

constexpr std::size_t kCounts[] = {1, 3, 4, 5, 7, 8, 9, 16, 17, 67, 513};

TEST_P(SweepRowsRoad, TheRightHandSidesAreTheRowsWrittenOut)
{
    std::mt19937_64 gen(20250703);
    const WeightedCoefficients coefficients[] = {MakeWeightedCoefficients(1, 5e-4, 1e-7, 1, 0.5),
                                                 MakeWeightedCoefficients(3, 1e-150, 1e-100, -2, 0.3)};
    for (const WeightedCoefficients& k : coefficients)
        for (std::size_t count : kCounts) {
            const std::size_t first = 1 + gen() % 5;
            const std::vector<double> prev = Uniform(gen, first + count + 1, 1e3);
            std::vector<double> cur = Uniform(gen, first + count + 1, 1e3), written = cur;
            for (std::size_t i = first; i < first + count; ++i)
                written[i] = InteriorRhs(prev, i, written[i], k);
            kRowRhsRoads.On(GetParam())(prev.data(), cur.data(), first, count, k);
            EXPECT_EQ(Bits(cur), Bits(written)) << count << " rows from " << first;
        }
}

TEST_P(SweepRowsRoad, TheCorrectedRowsAreTheRowsWrittenOutAndTellWhatIsNotFinite)
{
    std::mt19937_64 gen(20250704);
    int spoilt = 0;
    for (std::size_t count : kCounts)
        for (int spoil = -1; spoil < 3; ++spoil) {
            std::vector<double> row = Uniform(gen, count, 1), reversed = Uniform(gen, count, 1),
                                spike = Uniform(gen, count, 1);
            const std::size_t at = gen() % count;
            // A row too large, a spike's value that makes one, or a product without a value.
            if (spoil == 0)
                row[at] = HUGE_VAL;
            else if (spoil == 1)
                spike[at] = 1e308;
            else if (spoil == 2)
                row[at] = NAN;
            const double before = 0.75, after = -1e10;
            std::vector<double> written = row;
            bool finite = true;
            for (std::size_t j = 0; j < count; ++j) {
                written[j] = written[j] - reversed[j] * before - spike[j] * after;
                finite = finite && std::isfinite(written[j]);
            }
            const bool told =
                kCorrectRowsRoads.On(GetParam())(row.data(), reversed.data(), spike.data(), count, before, after);
            EXPECT_EQ(told, finite) << count << " rows, spoilt " << spoil << " at " << at;
            if (finite) {
                EXPECT_EQ(Bits(row), Bits(written)) << count << " rows";
            }
            spoilt += !finite;
        }
    EXPECT_EQ(spoilt, 3 * static_cast<int>(std::size(kCounts)));
}

}  // namespace
}  // namespace teplo
