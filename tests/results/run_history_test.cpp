/*
 * Synthetic layers are recorded into a RunHistory, and what it still holds is compared with what
 * was fed in. One helper makes layers whose values reveal their number and node, so a kept layer
 * mixed up with another would fail the comparison. Another helper checks the spacing of the kept
 * layers, after a whole run or after each record. The remaining tests cover the reduction of long
 * layers to fewer nodes, clearing, a change of node count and the range of u.
 */
#include "results/run_history.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace teplo {
namespace {

// A layer of `nodes` nodes over [0; 10] whose values tell its number and node apart.
Layer NumberedLayer(std::int64_t number, std::size_t nodes)
{
    // The time is 0.001 per layer, which ExpectEvenlyThinned relies on. There must be at least two
    // nodes, as the loop divides by nodes - 1.
    Layer layer{number * 0.001, number, {}, {}};
    for (std::size_t i = 0; i < nodes; ++i) {
        layer.x.push_back(10.0 * i / (nodes - 1));
        // Layer 7 holds 7.0003 at node 3. Up to 10 000 nodes the node part stays below 1, so
        // neighbouring layers do not overlap.
        layer.u.push_back(static_cast<double>(number) + i * 1e-4);
    }
    return layer;
}

// The layers kept are 0, s, 2s, … for a power of two s, then the latest; each holds its own values.
void ExpectEvenlyThinned(const RunHistory& history, std::int64_t recorded)
{
    // Asserted first, because LayerCount() - 1 below would wrap around on an empty history.
    ASSERT_GE(history.LayerCount(), std::min<std::int64_t>(recorded, 2));
    EXPECT_EQ(history.RecordedCount(), static_cast<std::uint64_t>(recorded));
    EXPECT_EQ(history.Number(0), 0);
    EXPECT_EQ(history.Number(history.LayerCount() - 1), recorded - 1);
    EXPECT_DOUBLE_EQ(history.T(history.LayerCount() - 1), (recorded - 1) * 0.001);
    // With 300 recorded and at most three kept, these checks admit only 0, 256, 299: the step is
    // 256 and the last gap 43.
    const std::int64_t step = history.LayerCount() > 1 ? history.Number(1) : 1;
    EXPECT_EQ(step & (step - 1), 0) << step;
    for (std::size_t k = 0; k + 1 < history.LayerCount(); ++k)
        ASSERT_EQ(history.Number(k), static_cast<std::int64_t>(k) * step) << k;
    if (history.LayerCount() > 1) {
        // The last gap may be shorter than the step but not longer, or a multiple of the step
        // would be missing.
        EXPECT_LE(recorded - 1 - history.Number(history.LayerCount() - 2), step);
    }
    // Samples the kept layers; the stride is at least 1, so the loop also advances with fewer than
    // seven.
    for (std::size_t k = 0; k < history.LayerCount(); k += std::max<std::size_t>(1, history.LayerCount() / 7))
        EXPECT_EQ(history.U(k)[3], static_cast<double>(history.Number(k)) + 3 * 1e-4) << k;
}

TEST(RunHistoryTest, AMillionLayersStayWithinTheBudgetFirstAndLastKept)
{
    RunHistory history;  // 64 MB
    Layer layer = NumberedLayer(0, 51);
    constexpr std::int64_t kLayers = 1'000'000;
    for (std::int64_t number = 0; number < kLayers; ++number) {
        layer.t = number * 0.001;
        layer.number = number;
        for (std::size_t i = 0; i < layer.u.size(); ++i)
            layer.u[i] = static_cast<double>(number) + i * 1e-4;
        history.Record(layer);
        if (number % 65536 == 0) {
            ASSERT_LE(history.MemoryBytes(), history.Budget()) << number;
        }
    }
    EXPECT_LE(history.MemoryBytes(), RunHistory::kDefaultBudget);
    // Thinning halves what is kept, so at least a quarter of the budget is in use.
    EXPECT_GE(history.MemoryBytes(), RunHistory::kDefaultBudget / 4);
    ExpectEvenlyThinned(history, kLayers);
    EXPECT_EQ(history.MinU(), 0);
    EXPECT_DOUBLE_EQ(history.MaxU(), kLayers - 1 + 50e-4);
}

TEST(RunHistoryTest, EveryRunLengthKeepsAnEvenSpacingInASmallBudget)
{
    constexpr std::size_t kNodes = 11;
    // Room for about five layers of 11 nodes.
    for (std::size_t budget : {std::size_t{1}, std::size_t{1500}, std::size_t{3000}}) {
        RunHistory history(budget);
        for (std::int64_t number = 0; number < 300; ++number) {
            history.Record(NumberedLayer(number, kNodes));
            ExpectEvenlyThinned(history, number + 1);
            // The values of one layer take 88 bytes, so the bounds are 3, 17 and 34 layers for the
            // three budgets.
            ASSERT_LE(history.LayerCount(), std::max<std::size_t>(3, budget / (kNodes * 8))) << budget;
            // A failed ASSERT in the helper leaves only the helper, so the test has to stop
            // itself.
            if (HasFatalFailure())
                return;
        }
    }
}

TEST(RunHistoryTest, ALongLayerKeepsEvenlySpreadNodesWithBothEnds)
{
    RunHistory history;
    const Layer layer = NumberedLayer(0, 100'001);
    history.Record(layer);
    ASSERT_EQ(history.X().size(), RunHistory::kDefaultColumns);
    EXPECT_EQ(history.X().front(), 0);
    EXPECT_EQ(history.X().back(), 10);
    // 100 000 intervals over 4000 columns: every 25th node.
    EXPECT_DOUBLE_EQ(history.X()[1], layer.x[25]);
    EXPECT_DOUBLE_EQ(history.U(0)[1], layer.u[25]);
    EXPECT_DOUBLE_EQ(history.U(0).back(), layer.u.back());
}

TEST(RunHistoryTest, ClearGivesTheMemoryBackAndOtherNodesStartAfresh)
{
    RunHistory history;
    for (std::int64_t number = 0; number < 1000; ++number)
        history.Record(NumberedLayer(number, 201));
    const std::size_t full = history.MemoryBytes();
    history.Clear();
    EXPECT_TRUE(history.Empty());
    EXPECT_EQ(history.RecordedCount(), 0u);
    EXPECT_LT(history.MemoryBytes(), full / 100);
    // An empty history has its minimum above its maximum.
    EXPECT_GT(history.MinU(), history.MaxU());

    history.Record(NumberedLayer(5, 201));
    history.Record(NumberedLayer(6, 51));  // a new partition
    ASSERT_EQ(history.LayerCount(), 1u);
    EXPECT_EQ(history.Number(0), 6);
    EXPECT_EQ(history.X().size(), 51u);
    // The range starts afresh too: 5 from the dropped layer would otherwise be the minimum.
    EXPECT_EQ(history.MinU(), 6);
}

TEST(RunHistoryTest, RangeOfUOverFiniteValuesOnly)
{
    constexpr double kInf = std::numeric_limits<double>::infinity();
    RunHistory history;
    Layer layer{0, 0, {0, 1, 2, 3, 4, 5}, {kInf, 2, std::nan(""), -kInf, -3, 7}};
    history.Record(layer);
    EXPECT_EQ(history.MinU(), -3);
    EXPECT_EQ(history.MaxU(), 7);
    layer.number = 1;
    // The only finite value is -8, so the maximum of 7 has to come from the layer before.
    layer.u = {-kInf, -kInf, kInf, std::nan(""), -8, kInf};
    history.Record(layer);
    EXPECT_EQ(history.MinU(), -8);
    EXPECT_EQ(history.MaxU(), 7);
    EXPECT_EQ(history.U(1)[2], kInf);  // kept as it came
}

}  // namespace
}  // namespace teplo
