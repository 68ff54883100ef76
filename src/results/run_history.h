#pragma once
// The layers of a run as they come, for the map u(x,t), in a fixed memory budget. When the
// next layer would not fit, every other kept layer goes: what stays is the layers 0, s, 2s, …
// for a step s that doubles each time, and always the latest. A layer of more nodes than the
// map needs keeps evenly spread nodes, both ends among them. Standard library only.

#include "results/layer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace teplo {

class RunHistory {
public:
    static constexpr std::size_t kDefaultBudget = std::size_t{64} << 20;  // bytes
    static constexpr std::size_t kDefaultColumns = 4001;                  // nodes kept of a layer

    explicit RunHistory(std::size_t budget = kDefaultBudget, std::size_t maxColumns = kDefaultColumns);

    // A layer on other nodes than the kept ones starts the history afresh with it.
    void Record(const Layer& layer);
    // Forgets every layer and gives their memory back (Stop).
    void Clear();

    bool Empty() const { return times_.empty(); }
    std::size_t LayerCount() const { return times_.size(); }
    // Layers recorded since the history was last started.
    std::uint64_t RecordedCount() const { return recorded_; }
    // Recorded layers this many apart are kept, and the latest.
    std::uint64_t Step() const { return step_; }
    // The nodes of the layers recorded, of which X() holds those kept.
    std::size_t NodeCount() const { return nodeCount_; }
    // The nodes kept, ascending.
    const std::vector<double>& X() const { return x_; }
    double T(std::size_t k) const { return times_[k]; }
    std::int64_t Number(std::size_t k) const { return numbers_[k]; }
    std::span<const double> U(std::size_t k) const;
    Layer LayerAt(std::size_t k) const;
    // Over the finite values of every layer recorded, thinned ones included, so that a colour
    // scale does not jump when layers go; min > max while there is none.
    double MinU() const { return minU_; }
    double MaxU() const { return maxU_; }

    // What the history holds on the heap and in itself; never more than the budget once the
    // budget holds three layers.
    std::size_t MemoryBytes() const;
    std::size_t Budget() const { return budget_; }

private:
    void Start(const Layer& layer);
    bool SameNodes(const Layer& layer) const;
    // No node is thinned out: the kept columns are the layer's own, read straight.
    bool KeepsEveryNode() const { return columns_.size() == nodeCount_; }
    void AddToRange(std::span<const double> u);
    void Thin();
    void Append(const Layer& layer);
    void DropLast();
    double* Row(std::size_t k) const;

    std::size_t budget_;
    std::size_t maxColumns_;
    std::size_t capacity_ = 0;          // layers that fit the budget, at least 3
    std::size_t nodeCount_ = 0;         // of the layers recorded
    std::vector<std::size_t> columns_;  // the node indices kept
    std::vector<double> x_;
    // The values, a row of x_.size() for each layer, in blocks: the history grows and shrinks
    // without copying itself whole into twice the memory.
    static constexpr std::size_t kBlockBytes = std::size_t{1} << 20;
    std::size_t blockLayers_ = 1;
    std::vector<std::unique_ptr<double[]>> blocks_;
    std::vector<double> times_;
    std::vector<std::int64_t> numbers_;
    std::uint64_t recorded_ = 0;
    std::uint64_t step_ = 1;    // recorded layers s apart are kept
    bool lastOffStep_ = false;  // the last kept layer is the latest, off the step
    double minU_ = 0, maxU_ = 0;
};

}  // namespace teplo
