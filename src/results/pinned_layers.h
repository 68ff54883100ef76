#pragma once
// The layers a student keeps beside the current curve to compare moments of a run, or runs:
// at most kMost of them, the oldest going first when one more comes. Each keeps its place in
// the palette while it stays, so a curve does not change colour when another goes. Standard
// library only.

#include "results/layer.h"

#include <cstddef>
#include <vector>

namespace teplo {

class PinnedLayers {
public:
    static constexpr std::size_t kMost = 8;

    struct Pinned {
        Layer layer;
        std::size_t colour = 0;  // 0 … kMost − 1, the lowest free when it was pinned
    };

    // False, with nothing changed, for a layer already kept (the same number, t, nodes and values).
    bool Pin(const Layer& layer);
    void Clear() { pinned_.clear(); }

    bool Empty() const { return pinned_.empty(); }
    // The oldest first.
    const std::vector<Pinned>& Items() const { return pinned_; }

private:
    std::vector<Pinned> pinned_;
};

}  // namespace teplo
