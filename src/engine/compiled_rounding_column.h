#pragma once
// RoundTo15 over a column of values, four at a time with AVX2 where the processor has
// it (and FMA), otherwise value by value: the same doubles as TryRoundTo15Fast.

#include <cstddef>
#include <cstdint>

namespace teplo {

// Rounds in[i] into out[i] (in and out may be the same) for every i < count that
// TryRoundTo15Fast rounds, and returns how many it left, their indexes, ascending, in
// `left` (room for count), for RoundTo15Fast to round or to raise at their place.
std::size_t RoundTo15Column(const double* in, double* out, std::size_t count, std::uint32_t* left);

// The two roads that RoundTo15Column chooses between, for tests and benchmarks. The
// vector road takes a group of four lanes at once where all four lie in one decade
// from 1e-7 up to 1e14 and none is an exact tie; it requires HasVectorRounding().
bool HasVectorRounding();
std::size_t RoundTo15ColumnScalar(const double* in, double* out, std::size_t count, std::uint32_t* left);
std::size_t RoundTo15ColumnVector(const double* in, double* out, std::size_t count, std::uint32_t* left);

} // namespace teplo
