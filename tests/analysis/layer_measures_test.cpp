// The error of a layer, the value between nodes and the heat content on small fixtures, and the
// views of a run fed layer by layer.

#include "analysis/layer_measures.h"
#include "analysis/run_analysis.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace teplo {
namespace {

const std::vector<double> kX = {0, 0.5, 1, 1.5, 2};
const std::vector<double> kU = {1, 3, 2, 0, -1};

TEST(LayerError, IsTheLargestDeviationWhereItIsAndTheDiscreteL2Norm)
{
    const std::vector<double> exact = {1, 2.5, 2.75, 0, -0.5};  // deviations 0, 0,5, 0,75, 0, 0,5
    const LayerError error = ErrorAgainst(kX, kU, exact, 0.5);
    EXPECT_DOUBLE_EQ(error.max, 0.75);
    EXPECT_DOUBLE_EQ(error.at, 1);
    // The trapezoid's weights: h inside, h/2 at the two ends.
    EXPECT_DOUBLE_EQ(error.l2, std::sqrt(0.5 * (0.25 + 0.5625) + 0.25 * 0.25));
    EXPECT_EQ(error.leftOut, 0u);
    // Of a constant deviation it is the deviation times √L, as the integral's.
    EXPECT_DOUBLE_EQ(ErrorAgainst(kX, kU, std::vector<double>{0, 2, 1, -1, -2}, 0.5).l2, std::sqrt(2.0));

    // The first of equal deviations, and none at all.
    EXPECT_DOUBLE_EQ(ErrorAgainst(kX, kU, std::vector<double>{1, 4, 3, 0, -1}, 0.5).at, 0.5);
    const LayerError none = ErrorAgainst(kX, kU, kU, 0.5);
    EXPECT_EQ(none.max, 0);
    EXPECT_EQ(none.at, 0);
    EXPECT_EQ(none.l2, 0);
}

// A u that is not finite, or an infinite U, has an infinite error; a node where U has no value
// (NaN) is left out of both norms and counted.
TEST(LayerError, OfAValueThatIsNotFiniteIsInfiniteAndANodeWithoutUIsLeftOut)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        std::vector<double> u, exact;
        double max, at, l2;
        std::size_t leftOut;
    };
    const Case cases[] = {
        {kU, {1, 3, HUGE_VAL, 0, -1}, HUGE_VAL, 1, HUGE_VAL, 0},
        {{1, 3, nan, 0, -1}, kU, HUGE_VAL, 1, HUGE_VAL, 0},
        // Deviations 0,5 at x = 0,5 and 1 at x = 2 but for the node without U.
        {kU, {1, 2.5, nan, 0, 0}, 1, 2, std::sqrt(0.5 * 0.25 + 0.25 * 1), 1},
        {kU, {nan, nan, nan, nan, 0}, 1, 2, std::sqrt(0.25 * 1), 4},
    };
    for (const Case& c : cases) {
        const LayerError error = ErrorAgainst(kX, c.u, c.exact, 0.5);
        EXPECT_EQ(error.max, c.max);
        EXPECT_EQ(error.at, c.at);
        EXPECT_DOUBLE_EQ(error.l2, c.l2);
        EXPECT_EQ(error.leftOut, c.leftOut);
    }
}

TEST(Interpolated, IsLinearBetweenTheNodesAroundAPoint)
{
    struct Case {
        double x0, u;
    };
    for (const Case& c : {Case{0, 1}, Case{0.25, 2}, Case{0.5, 3}, Case{0.6, 2.8}, Case{1.75, -0.5}, Case{2, -1}})
        EXPECT_NEAR(Interpolated(kX, kU, c.x0), c.u, 1e-15) << c.x0;
    for (double outside : {-0.01, 2.01, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_TRUE(std::isnan(Interpolated(kX, kU, outside))) << outside;
    EXPECT_TRUE(std::isnan(Interpolated({}, {}, 0)));
    EXPECT_EQ(Interpolated(std::vector<double>{3}, std::vector<double>{7}, 3), 7);
}

TEST(Trapezoid, SumsTheAreaOfEveryInterval)
{
    // 0,5·(2 + 2,5 + 1 − 0,5) = 2,5.
    EXPECT_DOUBLE_EQ(Trapezoid(kX, kU), 2.5);
    // Exact for a linear u over unequal intervals; no interval, no heat.
    EXPECT_DOUBLE_EQ(Trapezoid(std::vector<double>{0, 1, 3}, std::vector<double>{1, 2, 4}), 7.5);
    EXPECT_EQ(Trapezoid(std::vector<double>{1}, std::vector<double>{5}), 0);
}

TEST(RunAnalysisViews, TakeEveryLayerAndStartAfresh)
{
    RunAnalysis analysis;
    analysis.SetPoint(0.25);
    ExactLayer exact;
    exact.u = {1, 3, 2, 0, -0.5};
    exact.atPoint = 2.5;
    analysis.Record(0, kX, kU, 0.5, exact);
    analysis.Record(0.1, kX, kU, 0.5, ExactLayer{{}, std::nan(""), "U не вычисляется: …"});

    // A layer without U has no error, but its point and heat.
    ASSERT_EQ(analysis.Errors().Size(), 1u);
    EXPECT_DOUBLE_EQ(analysis.Errors().Value(0, RunAnalysis::kErrorMax), 0.5);
    EXPECT_DOUBLE_EQ(analysis.Errors().Value(0, RunAnalysis::kErrorAt), 2);
    EXPECT_DOUBLE_EQ(analysis.Errors().Value(0, RunAnalysis::kErrorL2), std::sqrt(0.25 * 0.25));  // at an end
    ASSERT_EQ(analysis.Points().Size(), 2u);
    EXPECT_DOUBLE_EQ(analysis.Points().T(1), 0.1);
    EXPECT_DOUBLE_EQ(analysis.Points().Value(0, RunAnalysis::kPointU), 2);
    EXPECT_DOUBLE_EQ(analysis.Points().Value(0, RunAnalysis::kPointExact), 2.5);
    EXPECT_TRUE(std::isnan(analysis.Points().Value(1, RunAnalysis::kPointExact)));
    ASSERT_EQ(analysis.Heat().Size(), 2u);
    EXPECT_DOUBLE_EQ(analysis.Heat().Value(1, 0), 2.5);

    // A new point starts its own series; Stop starts them all.
    analysis.SetPoint(1);
    EXPECT_TRUE(analysis.Points().Empty());
    EXPECT_EQ(analysis.Heat().Size(), 2u);
    analysis.RecordPoint(0, kX, kU, 7);
    EXPECT_DOUBLE_EQ(analysis.Points().Value(0, RunAnalysis::kPointU), 2);
    analysis.StartAfresh();
    EXPECT_TRUE(analysis.Errors().Empty() && analysis.Points().Empty() && analysis.Heat().Empty());
    EXPECT_EQ(analysis.Point(), 1);
}

}  // namespace
}  // namespace teplo
