/*
 * Checks how a range is divided into round steps and how the ticks are then written as text.
 * RoundTicks picks the step, the anchor and the number of decimals; TickValues lists the ticks
 * inside the range from that spacing, and TickLabel writes them with the same spacing, so the
 * labels of one axis share a format.
 */
#include "results/round_ticks.h"

#include "results/chart_axes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace teplo {
namespace {

struct TicksCase {
    double min, max;
    int maxTicks;
    double anchor, interval;
    int decimals;
};

TEST(RoundTicksTest, StepsOfOneTwoFiveAnchoredAtAMultiple)
{
    // maxTicks bounds the steps that fit into the range, not the ticks: 0 to 10 with 10 gives step
    // 1 and eleven ticks. With 3, step 2 would fit five times, so step 5 is taken.
    const TicksCase cases[] = {
        {0, 10, 10, 0, 1, 0},
        {0, 10, 5, 0, 2, 0},
        {0, 10, 3, 0, 5, 0},
        {0, 10, 1, 0, 10, 0},
        {0.58, 0.62, 5, 0.58, 0.01, 2},
        {-0.0123, 0.0877, 8, -0.0, 0.02, 2},
        {0.596, 1.0302, 6, 0.6, 0.1, 1},
        {-3.7, 12.2, 8, -2, 2, 0},
        {1e5, 3e5, 4, 1e5, 5e4, 0},
        {1.00001, 1.00009, 4, 1.00002, 2e-5, 5},
    };
    for (const TicksCase& c : cases) {
        const TickSpacing s = RoundTicks(c.min, c.max, c.maxTicks);
        EXPECT_DOUBLE_EQ(s.interval, c.interval) << c.min << ".." << c.max;
        // The tolerance is a share of the step, so that it stays meaningful for steps from 2e-5 to
        // 5e4.
        EXPECT_NEAR(s.anchor, c.anchor, c.interval * 1e-9) << c.min << ".." << c.max;
        EXPECT_EQ(s.decimals, c.decimals) << c.min << ".." << c.max;
        EXPECT_GE(s.anchor, c.min - c.interval * 1e-9);
        EXPECT_LE((c.max - c.min) / s.interval, c.maxTicks + 1e-9);
        // Rounding -0.0123 up to a multiple of 0.02 can give minus zero, which could be printed
        // with a sign.
        EXPECT_FALSE(std::signbit(s.anchor) && s.anchor == 0);
    }
}

// The labels of every tick of the range, as the pictures write them.
std::vector<std::string> Labels(double min, double max, int maxTicks)
{
    const TickSpacing spacing = RoundTicks(min, max, maxTicks);
    std::vector<std::string> labels;
    for (double value : TickValues(spacing, min, max))
        labels.push_back(TickLabel(value, spacing, ',').toStdString());
    return labels;
}

TEST(RoundTicksTest, LongFixedLabelsTakeTheExponentFormWhereItIsShorter)
{
    using Texts = std::vector<std::string>;
    // Fixed labels of seven characters stay, as 1000000 and 0,00005 do; with eight, 10000000 and
    // 0,000005 give way to 1,0E+07 and 5E-06. The ten characters of 100000,001 stay, since its
    // exponent form needs more digits.
    const struct {
        double min, max;
        int maxTicks;
        Texts labels;
    } cases[] = {
        {0, 1e6, 2, {"0", "500000", "1000000"}},
        {0, 1e7, 2, {"0", "5,0E+06", "1,0E+07"}},
        {1e20, 2e20, 2, {"1,0E+20", "1,5E+20", "2,0E+20"}},
        {1e20, 1.2e20, 2, {"1,0E+20", "1,1E+20", "1,2E+20"}},
        {0, 1e-15, 2, {"0", "5,0E-16", "1,0E-15"}},
        {0, 5e-5, 2, {"0,00000", "0,00005"}},
        {0, 5e-6, 2, {"0", "5E-06"}},
        {-1e300, 1e300, 2, {"-1E+300", "0", "1E+300"}},
        // Fixed where the exponent form would be no shorter.
        {1e5, 1e5 + 1e-3, 2, {"100000,000", "100000,001"}},
        {1.00001, 1.00009, 4, {"1,00002", "1,00004", "1,00006", "1,00008"}},
        // Wider than the doubles reach, and stepped through all the same.
        {-1e308, 1e308, 2, {"-1,0E+308", "-5,0E+307", "0", "5,0E+307", "1,0E+308"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Labels(c.min, c.max, c.maxTicks), c.labels) << c.min << ".." << c.max;
}

TEST(RoundTicksTest, AnEmptyOrBrokenRangeGetsUnitSteps)
{
    // In turn: no width, reversed ends, an infinite end, NaN, and a width so small that a fifth of
    // it rounds to 0. The casts keep all pairs of one type, as INFINITY and NAN are floats.
    for (auto [min, max] : {std::pair{1.0, 1.0}, std::pair{2.0, 1.0}, std::pair{0.0, double(INFINITY)},
                            std::pair{double(NAN), 1.0}, std::pair{0.0, 5e-324}}) {
        const TickSpacing s = RoundTicks(min, max, 5);
        EXPECT_EQ(s.interval, 1);
        EXPECT_EQ(s.anchor, 0);
    }
}

}  // namespace
}  // namespace teplo
