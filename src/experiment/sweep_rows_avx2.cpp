// The sweep's rows four at a time; compiled with -mavx2 -mfma.

#include "experiment/sweep_rows.h"

#include <cmath>
#include <immintrin.h>

namespace teplo {

void avx2::RowRhs(const double* prev, double* cur, std::size_t first, std::size_t count, const WeightedCoefficients& k)
{
    const __m256d two = _mm256_set1_pd(2), inverseDt = _mm256_set1_pd(k.inverseDt);
    const __m256d explicitPart = _mm256_set1_pd(k.explicitPart);
    std::size_t j = 0;
    for (; j + 4 <= count; j += 4) {
        const std::size_t i = first + j;
        const __m256d mid = _mm256_loadu_pd(prev + i);
        const __m256d second = _mm256_add_pd(_mm256_loadu_pd(prev + i - 1),
                                             _mm256_sub_pd(_mm256_loadu_pd(prev + i + 1), _mm256_mul_pd(two, mid)));
        const __m256d rhs = _mm256_add_pd(_mm256_mul_pd(mid, inverseDt), _mm256_mul_pd(explicitPart, second));
        _mm256_storeu_pd(cur + i, _mm256_add_pd(rhs, _mm256_loadu_pd(cur + i)));
    }
    scalar::RowRhs(prev, cur, first + j, count - j, k);
}

bool avx2::CorrectRows(double* row, const double* reversed, const double* spike, std::size_t count, double before,
                       double after)
{
    const __m256d b = _mm256_set1_pd(before), a = _mm256_set1_pd(after);
    const __m256d infinity = _mm256_set1_pd(HUGE_VAL), signBit = _mm256_set1_pd(-0.0);
    __m256d finite = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
    std::size_t j = 0;
    for (; j + 4 <= count; j += 4) {
        const __m256d v =
            _mm256_sub_pd(_mm256_sub_pd(_mm256_loadu_pd(row + j), _mm256_mul_pd(_mm256_loadu_pd(reversed + j), b)),
                          _mm256_mul_pd(_mm256_loadu_pd(spike + j), a));
        _mm256_storeu_pd(row + j, v);
        finite = _mm256_and_pd(finite, _mm256_cmp_pd(_mm256_andnot_pd(signBit, v), infinity, _CMP_LT_OQ));
    }
    const bool tail = scalar::CorrectRows(row + j, reversed + j, spike + j, count - j, before, after);
    return _mm256_movemask_pd(finite) == 0xF && tail;
}

}  // namespace teplo
