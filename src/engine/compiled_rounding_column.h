#pragma once
// RoundTo15 over a column of values, eight at a time with AVX-512 or four with AVX2
// and FMA where the processor has them, otherwise value by value: the same doubles as
// TryRoundTo15Fast.

#include "engine/cpu_road.h"

#include <cstddef>
#include <cstdint>

namespace teplo {

// Rounds in[i] into out[i] (in and out may be the same) for every i < count that
// TryRoundTo15Fast rounds, and returns how many it left, their indexes, ascending, in
// `left` (room for count), for RoundTo15Fast to round or to raise at their place.
// `decade` carries the decade of the values met last from one column to the next: the
// avx512 road tries it first.
std::size_t RoundTo15Column(const double* in, double* out, std::size_t count, std::uint32_t* left, int& decade);
std::size_t RoundTo15Column(const double* in, double* out, std::size_t count, std::uint32_t* left);

// Its roads. The vector roads take the lanes of a group together where they lie in one
// decade from 1e-7 up to 1e14 and are no exact ties: avx2 a group of four whose lanes
// share the first one's decade, avx512 the lanes of a group of eight decade by decade,
// the carried one first, and below those decades down to 2^-1000 too.
using RoundTo15ColumnKernel = std::size_t (*)(const double* in, double* out, std::size_t count, std::uint32_t* left,
                                              int& decade);
namespace scalar {
std::size_t RoundTo15Column(const double* in, double* out, std::size_t count, std::uint32_t* left, int& decade);
}
namespace avx2 {
std::size_t RoundTo15Column(const double* in, double* out, std::size_t count, std::uint32_t* left, int& decade);
}
namespace avx512 {
std::size_t RoundTo15Column(const double* in, double* out, std::size_t count, std::uint32_t* left, int& decade);
}
inline constexpr KernelRoads<RoundTo15ColumnKernel> kRoundTo15ColumnRoads{
    scalar::RoundTo15Column, avx2::RoundTo15Column, TEPLO_AVX512_ROAD(avx512::RoundTo15Column)};

}  // namespace teplo
