#include "engine/compiled_rounding_column.h"

#include "engine/compiled_rounding.h"

namespace teplo {

namespace {

const RoundTo15ColumnKernel kChosen = kRoundTo15ColumnRoads.Chosen();

}  // namespace

std::size_t scalar::RoundTo15Column(const double* in, double* out, std::size_t count, std::uint32_t* left, int&)
{
    std::size_t leftCount = 0;
    for (std::size_t i = 0; i < count; ++i) {
        double rounded = 0;
        if (TryRoundTo15Fast(in[i], rounded))
            out[i] = rounded;
        else
            left[leftCount++] = static_cast<std::uint32_t>(i);
    }
    return leftCount;
}

std::size_t RoundTo15Column(const double* in, double* out, std::size_t count, std::uint32_t* left, int& decade)
{
    return kChosen(in, out, count, left, decade);
}

std::size_t RoundTo15Column(const double* in, double* out, std::size_t count, std::uint32_t* left)
{
    int decade = 0;
    return kChosen(in, out, count, left, decade);
}

}  // namespace teplo
