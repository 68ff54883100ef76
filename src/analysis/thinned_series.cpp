/*
 * Keeps a bounded sample of a growing run in one flat vector, a row holding t and then its values.
 * Add appends each point, first dropping the previous one if it was kept only as the latest, and
 * calls Thin once the rows pass the capacity. The step and the off-step flag describe the rows
 * held, so they must change together with them.
 */
#include "analysis/thinned_series.h"

#include <algorithm>
#include <cmath>

namespace teplo {

ThinnedSeries::ThinnedSeries(std::size_t columns, std::size_t capacity)
    : stride_(columns + 1), capacity_(std::max<std::size_t>(capacity, 3))
{
}

void ThinnedSeries::Clear()
{
    // The swap gives the memory back, which clear() would not.
    std::vector<double>().swap(data_);
    added_ = 0;
    step_ = 1;
    lastOffStep_ = false;
}

void ThinnedSeries::Add(double t, std::span<const double> values)
{
    const std::uint64_t index = added_++;
    // The latest point off the step gives way to the newer one.
    if (lastOffStep_)
        data_.resize(data_.size() - stride_);
    Append(t, values);
    lastOffStep_ = index % step_ != 0;
    if (Size() > capacity_)
        Thin();
}

void ThinnedSeries::Append(double t, std::span<const double> values)
{
    data_.push_back(t);
    for (std::size_t c = 0; c < Columns(); ++c)
        data_.push_back(c < values.size() ? values[c] : std::nan(""));
}

void ThinnedSeries::Thin()
{
    // The points on the step stand at the rows 0, 1, 2, …: the even ones are on the doubled step.
    const std::size_t rows = Size();
    const std::size_t onStep = lastOffStep_ ? rows - 1 : rows;
    // With capacity 3, points 0, 1, 2, 3 become 0, 2, 3 at step 2: row 3 is odd but the latest, so
    // it stays until the next Add.
    const bool latestOffNewStep = !lastOffStep_ && (onStep - 1) % 2 == 1;
    std::size_t kept = 0;
    auto keep = [&](std::size_t row) {
        std::copy_n(data_.begin() + static_cast<std::ptrdiff_t>(row * stride_), stride_,
                    data_.begin() + static_cast<std::ptrdiff_t>(kept * stride_));
        ++kept;
    };
    for (std::size_t row = 0; row < onStep; row += 2)
        keep(row);
    if (lastOffStep_ || latestOffNewStep)
        keep(rows - 1);
    data_.resize(kept * stride_);
    lastOffStep_ = lastOffStep_ || latestOffNewStep;
    step_ *= 2;
}

}  // namespace teplo
