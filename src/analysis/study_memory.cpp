#include "analysis/study_memory.h"

#include "engine/numbers.h"
#include "experiment/experiment.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace teplo {
namespace {

// The most threads a layer is split among, each with a copy of f (layer_threads.h).
constexpr std::uint64_t kMostLayerThreads = 8;

// What a function's compiled program keeps per node: a state and its parts.
std::uint64_t KeptPerNode(const FunctionSlot& slot)
{
    const auto parts = static_cast<std::uint64_t>(slot.NodeInvariantCount());
    return parts == 0 ? 0 : 1 + parts * sizeof(double);
}

std::uint64_t Doubles(std::int64_t nodes) { return static_cast<std::uint64_t>(nodes) * sizeof(double); }

// MemAvailable of /proc/meminfo.
std::optional<std::uint64_t> AvailableMemory()
{
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    std::uint64_t kilobytes = 0;
    std::string unit;
    while (meminfo >> key >> kilobytes >> unit)
        if (key == "MemAvailable:")
            return kilobytes * 1024;
    return std::nullopt;
}

// The address space the process may still take under RLIMIT_AS, none without a limit.
std::optional<std::uint64_t> AddressSpaceLeft()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::nullopt;
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pages = 0;
    if (!(statm >> pages))
        return std::nullopt;
    const std::uint64_t used = pages * static_cast<std::uint64_t>(sysconf(_SC_PAGE_SIZE));
    return limit.rlim_cur > used ? limit.rlim_cur - used : 0;
}

// "1,3 ГБ", "520 МБ": a tenth of a gigabyte from one on, else whole megabytes.
std::string MemoryText(std::uint64_t bytes)
{
    const double megabytes = static_cast<double>(bytes) / (1 << 20);
    if (megabytes < 1024)
        return RealForm(std::ceil(megabytes)) + " МБ";
    return RealForm(std::ceil(megabytes / 1024 * 10) / 10) + " ГБ";
}

}  // namespace

std::uint64_t StudyBytes(const std::vector<StudyLevel>& levels, const TExperiment& experiment, bool againstExact)
{
    if (levels.empty())
        return 0;
    std::int64_t finest = 0;
    for (const StudyLevel& level : levels)
        finest = std::max(finest, level.n + 1);
    const std::uint64_t arrays = 2 + (againstExact ? 1 : 0);
    std::uint64_t perNode = arrays * sizeof(double) + KeptPerNode(experiment.Slot(SlotId::fi)) +
                            KeptPerNode(experiment.Slot(SlotId::f)) * kMostLayerThreads;
    if (againstExact)
        perNode += KeptPerNode(experiment.Slot(SlotId::U));
    // What the scheme keeps beside the two layers, its sweep's arrays for the weighted one.
    std::uint64_t bytes =
        perNode * static_cast<std::uint64_t>(finest) + experiment.Scheme().ArrayBytes(static_cast<std::size_t>(finest));
    if (!againstExact)
        bytes += 2 * Doubles(levels.front().n + 1);
    return bytes;
}

std::optional<std::uint64_t> StudyRoom()
{
    std::optional<std::uint64_t> room = AvailableMemory();
    if (const std::optional<std::uint64_t> space = AddressSpaceLeft())
        room = room ? std::min(*room, *space) : *space;
    if (room)
        *room = *room / 4 * 3;
    return room;
}

std::optional<std::string> MemoryRefusal(std::uint64_t need, std::optional<std::uint64_t> room)
{
    if (!room || need <= *room)
        return std::nullopt;
    return "Недостаточно памяти для исследования сходимости: нужно " + MemoryText(need) + ", а доступно " +
           MemoryText(*room) + ".\nУменьшите n или число сеток K, пожалуйста.";
}

std::optional<std::string> StudyMemoryRefusal(const std::vector<StudyLevel>& levels, const TExperiment& experiment,
                                              bool againstExact)
{
    return MemoryRefusal(StudyBytes(levels, experiment, againstExact), StudyRoom());
}

}  // namespace teplo
