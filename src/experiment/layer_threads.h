#pragma once
// The threads among which the nodes of a large layer are split.

#include <cstddef>

namespace teplo {

// How many threads a layer may use: the cores the process may run on (its affinity),
// no more than OpenMP would start; 1 in a build without OpenMP.
int UsableLayerThreads();

// From this many nodes on a layer is split among threads; below it one thread is
// faster, waking the others costing more than they save. Each thread takes at
// least kNodesPerThread nodes, as far as there are threads (layer_threads_bench).
inline constexpr std::size_t kThreadedLayerNodes = 30000;
inline constexpr std::size_t kNodesPerThread = 15000;

// From this many nodes on the threads copy a layer too.
inline constexpr std::size_t kThreadedCopyNodes = 50000;

// The threads for a layer of `nodes` nodes, at most `usable`.
int ThreadsForNodes(std::size_t nodes, int usable);

// Runs body(c) for c = 0 .. count - 1, each on a thread of its own where there are
// count threads. body must raise nothing.
void RunOnThreads(int count, void (*body)(int c, void* context), void* context);

template <class Body>
void ForEachOnThreads(int count, Body& body)
{
    RunOnThreads(count, [](int c, void* context) { (*static_cast<Body*>(context))(c); }, &body);
}

} // namespace teplo
