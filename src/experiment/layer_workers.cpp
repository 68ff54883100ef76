#include "experiment/layer_workers.h"

#include "experiment/experiment.h"
#include "experiment/layer_threads.h"

#include <algorithm>

namespace teplo {

int LayerWorkers::Threads(const LayerTask& task, std::size_t parts) const
{
    const std::size_t nodes = task.cur.size();
    if (nodes < task.threadedFromNodes || parts < 2 || task.model.Slot(SlotId::f).textual())
        return 1;
    const bool awake = std::chrono::steady_clock::now() - lastLayerEnd_ < kThreadsSpin;
    const int threads = task.threads > 0 ? task.threads : ThreadsForNodes(nodes, UsableLayerThreads(), awake);
    return static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(threads), parts));
}

std::span<FunctionSlot> LayerWorkers::Copies(const LayerTask& task, const FunctionSlot& f, int threads, double time)
{
    if (copies_.size() != static_cast<std::size_t>(threads) || copiesRevision_ != f.revision()) {
        copies_.assign(static_cast<std::size_t>(threads), f);
        copiesRevision_ = f.revision();
    }
    for (FunctionSlot& copy : copies_)
        task.model.BindProblem(copy, SlotId::f, time);
    return copies_;
}

void LayerWorkers::LayerEnded(const LayerTask& task)
{
    if (task.cur.size() >= task.threadedFromNodes)
        lastLayerEnd_ = std::chrono::steady_clock::now();  // only a layer that may be split asks
}

}  // namespace teplo
