#include "results/run_history.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace teplo {
namespace {

// Room for `more` elements, grown in doublings up to `most`, never beyond it as push_back might.
template <class T>
void Reserve(std::vector<T>& v, std::size_t more, std::size_t most)
{
    if (v.size() + more > v.capacity())
        v.reserve(std::min(most, std::max(2 * v.capacity(), 16 * more)));
}

}  // namespace

RunHistory::RunHistory(std::size_t budget, std::size_t maxColumns)
    : budget_(budget), maxColumns_(std::max<std::size_t>(maxColumns, 2))
{
    Clear();
}

void RunHistory::Clear()
{
    // Swapping with empty vectors gives the memory back, which clear() would keep.
    std::vector<std::size_t>().swap(columns_);
    for (auto* v : {&x_, &times_})
        std::vector<double>().swap(*v);
    std::vector<std::int64_t>().swap(numbers_);
    std::vector<std::unique_ptr<double[]>>().swap(blocks_);
    blockLayers_ = 1;
    nodeCount_ = 0;
    capacity_ = 0;
    recorded_ = 0;
    step_ = 1;
    lastOffStep_ = false;
    minU_ = std::numeric_limits<double>::infinity();
    maxU_ = -std::numeric_limits<double>::infinity();
}

void RunHistory::Start(const Layer& layer)
{
    Clear();
    nodeCount_ = std::min(layer.x.size(), layer.u.size());
    columns_ = EvenlyChosen(nodeCount_, maxColumns_);
    x_.reserve(columns_.size());
    for (std::size_t c : columns_)
        x_.push_back(layer.x[c]);
    const std::size_t row = std::max<std::size_t>(1, columns_.size()) * sizeof(double);
    blockLayers_ = std::max<std::size_t>(1, kBlockBytes / row);
    // A block of values with the times and numbers of its layers.
    const std::size_t block = blockLayers_ * (row + sizeof(double) + sizeof(std::int64_t));
    const std::size_t fixed = sizeof(*this) + columns_.size() * (sizeof(std::size_t) + sizeof(double));
    const std::size_t blocks = budget_ > fixed ? (budget_ - fixed) / block : 0;
    capacity_ = std::max<std::size_t>(3, blocks * blockLayers_);
}

bool RunHistory::SameNodes(const Layer& layer) const
{
    if (std::min(layer.x.size(), layer.u.size()) != nodeCount_)
        return false;
    if (KeepsEveryNode())
        return std::equal(x_.begin(), x_.end(), layer.x.begin());
    for (std::size_t k = 0; k < columns_.size(); ++k)
        if (layer.x[columns_[k]] != x_[k])
            return false;
    return true;
}

void RunHistory::Record(const Layer& layer)
{
    if (recorded_ == 0 || !SameNodes(layer))
        Start(layer);
    AddToRange(std::span(layer.u.data(), nodeCount_));

    const std::uint64_t index = recorded_++;
    if (lastOffStep_)
        DropLast();
    // One place stays free for the latest layer between two on the step.
    if (index % step_ == 0 && LayerCount() + 1 >= capacity_)
        Thin();
    lastOffStep_ = index % step_ != 0;
    Append(layer);
}

// Without a branch, in locals that the values cannot alias: w is v where v is finite and NaN
// where it is not (v − v is NaN for an infinity), and a NaN never compares less or greater.
void RunHistory::AddToRange(std::span<const double> u)
{
    double lo = minU_, hi = maxU_;
    for (const double v : u) {
        const double w = v * (1 + (v - v));
        lo = w < lo ? w : lo;
        hi = w > hi ? w : hi;
    }
    minU_ = lo;
    maxU_ = hi;
}

double* RunHistory::Row(std::size_t k) const
{
    return blocks_[k / blockLayers_].get() + (k % blockLayers_) * columns_.size();
}

// The kept layers are 0, s, 2s, …: those at even places stay, moved together; the blocks
// left empty go.
void RunHistory::Thin()
{
    std::size_t kept = 0;
    for (std::size_t k = 0; k < LayerCount(); k += 2, ++kept) {
        times_[kept] = times_[k];
        numbers_[kept] = numbers_[k];
        std::copy_n(Row(k), columns_.size(), Row(kept));
    }
    times_.resize(kept);
    numbers_.resize(kept);
    blocks_.resize((kept + blockLayers_ - 1) / blockLayers_);
    step_ *= 2;
}

void RunHistory::Append(const Layer& layer)
{
    Reserve(times_, 1, capacity_);
    Reserve(numbers_, 1, capacity_);
    const std::size_t k = LayerCount();
    if (k == blocks_.size() * blockLayers_)
        blocks_.push_back(std::make_unique_for_overwrite<double[]>(blockLayers_ * columns_.size()));
    times_.push_back(layer.t);
    numbers_.push_back(layer.number);
    double* row = Row(k);
    if (KeepsEveryNode()) {
        std::copy_n(layer.u.begin(), columns_.size(), row);
        return;
    }
    for (std::size_t c = 0; c < columns_.size(); ++c)
        row[c] = layer.u[columns_[c]];
}

void RunHistory::DropLast()
{
    times_.pop_back();
    numbers_.pop_back();
}

std::span<const double> RunHistory::U(std::size_t k) const { return {Row(k), columns_.size()}; }

Layer RunHistory::LayerAt(std::size_t k) const
{
    const std::span<const double> u = U(k);
    return Layer{times_[k], numbers_[k], x_, std::vector<double>(u.begin(), u.end())};
}

std::size_t RunHistory::MemoryBytes() const
{
    return sizeof(*this) + columns_.capacity() * sizeof(std::size_t) +
           (x_.capacity() + times_.capacity() + blocks_.size() * blockLayers_ * columns_.size()) * sizeof(double) +
           numbers_.capacity() * sizeof(std::int64_t) + blocks_.capacity() * sizeof(blocks_[0]);
}

}  // namespace teplo
