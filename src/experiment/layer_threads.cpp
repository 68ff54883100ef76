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
// OpenMP's threads wait for the next layer spinning briefly, then asleep: layers that
// follow each other closely (teplo-run) find them awake, at a cost of a few microseconds
// instead of some 150 for waking them, while a demonstration, a layer a tick, leaves the
// cores to everything else between its ticks. GCC's runtime spins
// kSpinCount times (about 60 us on an AMD EPYC) under the passive policy when told to.
// It reads the environment once, at its own start-up: linked into the program (see
// CMakeLists.txt), that runs after this earliest one. A policy, or a spin count, the user
// chose stands.
constexpr const char* kSpinCount = "1000";

[[gnu::constructor(101)]] void BriefSpinThenSleep()
{
    if (std::getenv("OMP_WAIT_POLICY") != nullptr)
        return;
    setenv("OMP_WAIT_POLICY", "passive", 0);
    setenv("GOMP_SPINCOUNT", kSpinCount, 0);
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

}  // namespace

int UsableLayerThreads()
{
#ifdef _OPENMP
    static const int threads = std::max(1, std::min(AffinityCores(), omp_get_max_threads()));
    return threads;
#else
    return 1;
#endif
}

int ThreadsForNodes(std::size_t nodes, int usable, bool awake)
{
    if (nodes < (awake ? kThreadedLayerNodes : kThreadedAsleepNodes))
        return 1;
    const int most = std::max(1, std::min(usable, nodes < kManyThreadsNodes ? 4 : 8));
    return static_cast<int>(
        std::min<std::size_t>(static_cast<std::size_t>(most), std::max<std::size_t>(2, nodes / kNodesPerThread)));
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

}  // namespace teplo
