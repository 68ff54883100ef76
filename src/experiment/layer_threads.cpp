#include "experiment/layer_threads.h"

#include <algorithm>
#include <sched.h>
#include <stdlib.h>

#ifdef _OPENMP
#include <omp.h>
#endif

namespace teplo {

namespace {

#ifdef _OPENMP
// OpenMP's threads wait for the next layer asleep, not spinning: the demonstration steps
// a layer per tick and leaves the cores to everything else in between. The runtime reads
// the policy from the environment once, at its own start-up: linked into the program
// (see CMakeLists.txt), that runs after this earliest one. A policy the user chose stands.
[[gnu::constructor(101)]] void PassiveWaitPolicy()
{
    setenv("OMP_WAIT_POLICY", "passive", 0);
}
#endif

int AffinityCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return 1;
    return std::max(1, CPU_COUNT(&set));
}

} // namespace

int UsableLayerThreads()
{
#ifdef _OPENMP
    static const int threads = std::max(1, std::min(AffinityCores(), omp_get_max_threads()));
    return threads;
#else
    return 1;
#endif
}

int ThreadsForNodes(std::size_t nodes, int usable)
{
    if (nodes < kThreadedLayerNodes)
        return 1;
    return static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(std::max(usable, 1)),
                                                   std::max<std::size_t>(2, nodes / kNodesPerThread)));
}

void RunOnThreads(int count, void (*body)(int c, void* context), void* context)
{
#ifdef _OPENMP
#pragma omp parallel for num_threads(count) schedule(static, 1)
    for (int c = 0; c < count; ++c)
        body(c, context);
#else
    for (int c = 0; c < count; ++c)
        body(c, context);
#endif
}

} // namespace teplo
