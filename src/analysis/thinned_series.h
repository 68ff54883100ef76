#pragma once
// Points (t, v₁, …, v_k) of a run as they come, in bounded memory, as the history of the map
// keeps its layers: when one more would pass the capacity, every other kept point goes, so that
// what stays is the points 0, s, 2s, … for a step s that doubles each time, and always the latest.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace teplo {

class ThinnedSeries {
public:
    static constexpr std::size_t kDefaultCapacity = 4096;

    // columns: the values of a point; capacity: the points kept at most, at least 3.
    explicit ThinnedSeries(std::size_t columns, std::size_t capacity = kDefaultCapacity);

    // values: one per column, the missing ones NaN.
    void Add(double t, std::span<const double> values);
    void Clear();

    bool Empty() const { return data_.empty(); }
    std::size_t Size() const { return data_.size() / stride_; }
    std::size_t Columns() const { return stride_ - 1; }
    double T(std::size_t k) const { return data_[k * stride_]; }
    double Value(std::size_t k, std::size_t column) const { return data_[k * stride_ + 1 + column]; }
    // Points added since the series was last cleared.
    std::uint64_t AddedCount() const { return added_; }

private:
    void Append(double t, std::span<const double> values);
    void Thin();

    std::size_t stride_;
    std::size_t capacity_;
    std::vector<double> data_;  // a row of t and the values for each point kept
    std::uint64_t added_ = 0;
    std::uint64_t step_ = 1;
    bool lastOffStep_ = false;  // the last point kept is the latest, off the step
};

}  // namespace teplo
