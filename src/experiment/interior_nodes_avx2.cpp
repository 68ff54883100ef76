// InteriorNodes four nodes at a time; compiled with -mavx2 -mfma.

#include "experiment/interior_nodes.h"

#include <cmath>
#include <immintrin.h>

namespace teplo {

std::size_t avx2::InteriorNodes(const double* prev, double* cur, const double* f, std::size_t first, std::size_t count,
                                const InteriorCoefficients& k)
{
    const __m256d two = _mm256_set1_pd(2), diffusion = _mm256_set1_pd(k.diffusion), dt = _mm256_set1_pd(k.dt);
    const __m256d denominator = _mm256_set1_pd(k.denominator);
    const __m256d infinity = _mm256_set1_pd(HUGE_VAL), signBit = _mm256_set1_pd(-0.0);
    std::size_t j = 0;
    for (; j + 4 <= count; j += 4) {
        const std::size_t i = first + j;
        const __m256d left = _mm256_loadu_pd(prev + i - 1), mid = _mm256_loadu_pd(prev + i);
        const __m256d right = _mm256_loadu_pd(prev + i + 1);
        const __m256d a = _mm256_sub_pd(right, _mm256_mul_pd(two, mid));
        const __m256d rhs = _mm256_add_pd(_mm256_mul_pd(_mm256_add_pd(left, a), diffusion), _mm256_loadu_pd(f + j));
        const __m256d u = _mm256_div_pd(_mm256_add_pd(_mm256_div_pd(mid, dt), rhs), denominator);
        _mm256_storeu_pd(cur + i, u);
        const int finite = _mm256_movemask_pd(_mm256_cmp_pd(_mm256_andnot_pd(signBit, u), infinity, _CMP_LT_OQ));
        if (finite != 0xF)
            return i + static_cast<std::size_t>(__builtin_ctz(~static_cast<unsigned>(finite)));
    }
    return scalar::InteriorNodes(prev, cur, f + j, first + j, count - j, k);
}

}  // namespace teplo
