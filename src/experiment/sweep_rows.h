#pragma once
// The weighted sweep's work over whole rows, which needs no value of the row before: the
// right-hand sides of the interior rows, and a split layer's values corrected by the values
// around their block. Eight rows at a time with AVX-512 or four with AVX2 where the processor has
// them, otherwise row by row: the same doubles on every road.

#include "engine/cpu_road.h"
#include "experiment/weighted_sweep.h"

#include <cstddef>

namespace teplo {

// cur[i] = InteriorRhs(prev, i, cur[i], k) for i = first .. first + count - 1: the sources in
// cur replaced by the right-hand sides of their rows.
void RowRhs(const double* prev, double* cur, std::size_t first, std::size_t count, const WeightedCoefficients& k);

// row[j] = row[j] - reversed[j]·before - spike[j]·after for j < count. Whether every value written
// is finite.
bool CorrectRows(double* row, const double* reversed, const double* spike, std::size_t count, double before,
                 double after);

using RowRhsKernel = void (*)(const double* prev, double* cur, std::size_t first, std::size_t count,
                              const WeightedCoefficients& k);
using CorrectRowsKernel = bool (*)(double* row, const double* reversed, const double* spike, std::size_t count,
                                   double before, double after);
namespace scalar {
void RowRhs(const double* prev, double* cur, std::size_t first, std::size_t count, const WeightedCoefficients& k);
bool CorrectRows(double* row, const double* reversed, const double* spike, std::size_t count, double before,
                 double after);
}  // namespace scalar
namespace avx2 {
void RowRhs(const double* prev, double* cur, std::size_t first, std::size_t count, const WeightedCoefficients& k);
bool CorrectRows(double* row, const double* reversed, const double* spike, std::size_t count, double before,
                 double after);
}  // namespace avx2
namespace avx512 {
void RowRhs(const double* prev, double* cur, std::size_t first, std::size_t count, const WeightedCoefficients& k);
bool CorrectRows(double* row, const double* reversed, const double* spike, std::size_t count, double before,
                 double after);
}  // namespace avx512
inline constexpr KernelRoads<RowRhsKernel> kRowRhsRoads{scalar::RowRhs, avx2::RowRhs,
                                                        TEPLO_AVX512_ROAD(avx512::RowRhs)};
inline constexpr KernelRoads<CorrectRowsKernel> kCorrectRowsRoads{scalar::CorrectRows, avx2::CorrectRows,
                                                                  TEPLO_AVX512_ROAD(avx512::CorrectRows)};

}  // namespace teplo
