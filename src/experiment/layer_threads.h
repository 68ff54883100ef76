#pragma once
// The threads among which the nodes of a large layer are split.

#include <chrono>
#include <cstddef>

namespace teplo {

// How many threads a layer may use: the cores the process may run on (its affinity),
// no more than OpenMP would start; 1 in a build without OpenMP.
int UsableLayerThreads();

// From this many nodes on a layer is split among threads when it follows the one before
// closely (teplo-run), the threads still spinning; below it one thread is faster. A
// layer further from the one before (a demonstration's tick) finds them asleep, and
// waking them pays only from kThreadedAsleepNodes on. Each thread takes at least
// kNodesPerThread nodes, and at most four take part, eight from kManyThreadsNodes on,
// where a layer no longer fits the caches: more wait for each other longer than they
// save (layer_threads_bench).
inline constexpr std::size_t kThreadedLayerNodes = 10000;
inline constexpr std::size_t kThreadedAsleepNodes = 100000;
inline constexpr std::size_t kNodesPerThread = 5000;
inline constexpr std::size_t kManyThreadsNodes = 500000;
// A layer that starts within this time of the end of the one before finds the threads
// spinning (layer_threads.cpp).
inline constexpr std::chrono::microseconds kThreadsSpin{50};

// The threads for a layer of `nodes` nodes, at most `usable`; awake: the threads are
// spinning still.
int ThreadsForNodes(std::size_t nodes, int usable, bool awake);

// Runs body(c) for c = 0 .. count - 1, each on a thread of its own where there are
// count threads. body must raise nothing.
void RunOnThreads(int count, void (*body)(int c, void* context), void* context);

template <class Body>
void ForEachOnThreads(int count, Body& body)
{
    RunOnThreads(
        count, [](int c, void* context) { (*static_cast<Body*>(context))(c); }, &body);
}

}  // namespace teplo
