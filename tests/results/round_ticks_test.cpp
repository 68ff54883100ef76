#include "results/round_ticks.h"

#include <gtest/gtest.h>

#include <cmath>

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
        EXPECT_NEAR(s.anchor, c.anchor, c.interval * 1e-9) << c.min << ".." << c.max;
        EXPECT_EQ(s.decimals, c.decimals) << c.min << ".." << c.max;
        EXPECT_GE(s.anchor, c.min - c.interval * 1e-9);
        EXPECT_LE((c.max - c.min) / s.interval, c.maxTicks + 1e-9);
        EXPECT_FALSE(std::signbit(s.anchor) && s.anchor == 0);
    }
}

TEST(RoundTicksTest, AnEmptyOrBrokenRangeGetsUnitSteps)
{
    for (auto [min, max] : {std::pair{1.0, 1.0}, std::pair{2.0, 1.0}, std::pair{0.0, double(INFINITY)},
                            std::pair{double(NAN), 1.0}}) {
        const TickSpacing s = RoundTicks(min, max, 5);
        EXPECT_EQ(s.interval, 1);
        EXPECT_EQ(s.anchor, 0);
    }
}

}  // namespace
}  // namespace teplo
