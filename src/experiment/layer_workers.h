#pragma once
// What both schemes need to split a layer among threads: how many take part, a copy of f for
// each, and whether the threads still spin from the layer before.

#include "experiment/function_slot.h"
#include "experiment/scheme.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace teplo {

class LayerWorkers {
public:
    // The threads for the layer of the task, split into `parts` at most: one below the task's
    // threshold or for a textual f, whose road has one thread; else as many as the task asks or
    // ThreadsForNodes chooses.
    int Threads(const LayerTask& task, std::size_t parts) const;
    // A copy of f for each thread, kept while f stays, bound as f is at `time`.
    std::span<FunctionSlot> Copies(const LayerTask& task, const FunctionSlot& f, int threads, double time);
    // At the end of each layer: the next one may find the threads spinning still.
    void LayerEnded(const LayerTask& task);

private:
    std::vector<FunctionSlot> copies_;  // of f at copiesRevision_
    std::uint64_t copiesRevision_ = 0;
    std::chrono::steady_clock::time_point lastLayerEnd_;
};

}  // namespace teplo
