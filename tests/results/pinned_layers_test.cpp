#include "results/pinned_layers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace teplo {
namespace {

Layer LayerNumber(std::int64_t number) { return Layer{number * 0.01, number, {0, 5, 10}, {1.0 * number, 2.0, 3.0}}; }

std::vector<std::int64_t> Numbers(const PinnedLayers& pinned)
{
    std::vector<std::int64_t> numbers;
    for (const PinnedLayers::Pinned& p : pinned.Items())
        numbers.push_back(p.layer.number);
    return numbers;
}

std::vector<std::size_t> Colours(const PinnedLayers& pinned)
{
    std::vector<std::size_t> colours;
    for (const PinnedLayers::Pinned& p : pinned.Items())
        colours.push_back(p.colour);
    return colours;
}

TEST(PinnedLayersTest, AtMostEightTheOldestGoingFirstItsColourTakenByTheNewest)
{
    PinnedLayers pinned;
    EXPECT_TRUE(pinned.Empty());
    for (std::int64_t n = 0; n < 8; ++n)
        ASSERT_TRUE(pinned.Pin(LayerNumber(n)));
    EXPECT_EQ(Numbers(pinned), (std::vector<std::int64_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(Colours(pinned), (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6, 7}));

    // Layer 8 pushes out layer 0 and takes colour 0, layer 9 pushes out layer 1 and takes colour
    // 1. A colour stays with its layer while the layer's position in the list shifts.
    ASSERT_TRUE(pinned.Pin(LayerNumber(8)));
    ASSERT_TRUE(pinned.Pin(LayerNumber(9)));
    EXPECT_EQ(Numbers(pinned), (std::vector<std::int64_t>{2, 3, 4, 5, 6, 7, 8, 9}));
    // The others keep theirs.
    EXPECT_EQ(Colours(pinned), (std::vector<std::size_t>{2, 3, 4, 5, 6, 7, 0, 1}));
    EXPECT_EQ(pinned.Items().back().layer.u, LayerNumber(9).u);

    pinned.Clear();
    EXPECT_TRUE(pinned.Empty());
    ASSERT_TRUE(pinned.Pin(LayerNumber(3)));
    EXPECT_EQ(Colours(pinned), (std::vector<std::size_t>{0}));
}

TEST(PinnedLayersTest, TheSameLayerIsKeptOnceAnotherRunsLayerOfThatNumberAgain)
{
    PinnedLayers pinned;
    ASSERT_TRUE(pinned.Pin(LayerNumber(5)));
    EXPECT_FALSE(pinned.Pin(LayerNumber(5)));
    // The number alone does not make two layers the same: one u changed from 2 to 2.5, or other
    // nodes in x, is enough for a new entry.
    Layer otherRun = LayerNumber(5);
    otherRun.u[1] = 2.5;
    EXPECT_TRUE(pinned.Pin(otherRun));
    Layer otherNodes = LayerNumber(5);
    otherNodes.x = {0, 4, 8};
    EXPECT_TRUE(pinned.Pin(otherNodes));
    EXPECT_EQ(Numbers(pinned), (std::vector<std::int64_t>{5, 5, 5}));
}

}  // namespace
}  // namespace teplo
