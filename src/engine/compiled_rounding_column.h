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
// AVX-512 road tries it first.
std::size_t RoundTo15Column(const double* in, double* out, std::size_t count, std::uint32_t* left, int& decade);
std::size_t RoundTo15Column(const double* in, double* out, std::size_t count, std::uint32_t* left);

// The roads that RoundTo15Column chooses among, for tests and benchmarks; each but the
// scalar one requires HasRoad of its kind. The vector roads take the lanes of a group
// together where they lie in one decade from 1e-7 up to 1e14 and are no exact ties:
// AVX2 a group of four whose lanes share the first one's decade, AVX-512 the lanes of
// a group of eight decade by decade, the carried one first.
bool HasVectorRounding(); // AVX2
std::size_t RoundTo15ColumnScalar(const double* in, double* out, std::size_t count, std::uint32_t* left);
std::size_t RoundTo15ColumnVector(const double* in, double* out, std::size_t count, std::uint32_t* left);
std::size_t RoundTo15ColumnAvx512(const double* in, double* out, std::size_t count, std::uint32_t* left,
                                  int& decade);
// The road of the kind given.
std::size_t RoundTo15ColumnOn(CpuRoad road, const double* in, double* out, std::size_t count, std::uint32_t* left,
                              int& decade);

} // namespace teplo
