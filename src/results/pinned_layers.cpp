/*
 * Refuses a layer already kept, drops the oldest when full, then gives the newcomer the lowest
 * free colour.
 */
#include "results/pinned_layers.h"

#include <algorithm>

namespace teplo {

bool PinnedLayers::Pin(const Layer& layer)
{
    if (std::any_of(pinned_.begin(), pinned_.end(), [&](const Pinned& p) { return SameLayer(p.layer, layer); }))
        return false;
    if (pinned_.size() == kMost)
        pinned_.erase(pinned_.begin());
    std::size_t colour = 0;
    // With colours 0 and 2 taken this stops at 1; the removal above leaves one free below kMost.
    while (std::any_of(pinned_.begin(), pinned_.end(), [&](const Pinned& p) { return p.colour == colour; }))
        ++colour;
    pinned_.push_back({layer, colour});
    return true;
}

}  // namespace teplo
