#include "experiment/layer_threads.h"

#include <algorithm>
#include <iterator>
#include <sched.h>
#include <string_view>
#include <unistd.h>

#ifdef _OPENMP
#include <omp.h>
#endif

namespace teplo {

namespace {

#ifdef _OPENMP
// OpenMP's threads wait for the next layer asleep, not spinning: the demonstration
// steps a layer per tick and leaves the cores to everything else in between. The
// runtime reads the policy from the environment once, as it is loaded, before any
// code of the program runs but its pre-initialisation, and what that sets in the
// environment the C library then drops; so, unless the user chose a policy, the
// pre-initialisation starts the program again with the passive one in its
// environment. Should that fail, the program goes on with the default policy.
void PassiveWaitPolicy(int, char** argv, char** envp)
{
    constexpr std::string_view kPolicy = "OMP_WAIT_POLICY=";
    std::size_t count = 0;
    for (; envp[count] != nullptr; ++count)
        if (std::string_view(envp[count]).starts_with(kPolicy))
            return;
    static char* env[8192];
    static char passive[] = "OMP_WAIT_POLICY=passive";
    if (count + 2 > std::size(env))
        return;
    std::copy(envp, envp + count, env);
    env[count] = passive;
    env[count + 1] = nullptr;
    execve("/proc/self/exe", argv, env);
}

[[gnu::section(".preinit_array"), gnu::used]] void (*const kPassiveWaitPolicy)(int, char**, char**) =
    PassiveWaitPolicy;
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
