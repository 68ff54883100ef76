// RoundTo15Column four lanes at a time; compiled with -mavx2 -mfma.

#include "engine/compiled_rounding_column.h"

#include "engine/compiled_rounding_vector.h"

#include <immintrin.h>

namespace teplo {

using namespace rounding_detail;

namespace {

__attribute__((always_inline)) inline void Lane(const double* in, double* out, std::size_t i, std::uint32_t* left,
                                                std::size_t& leftCount)
{
    double rounded = 0;
    if (TryRoundTo15Fast(in[i], rounded))
        out[i] = rounded;
    else
        left[leftCount++] = static_cast<std::uint32_t>(i);
}

}  // namespace

std::size_t avx2::RoundTo15Column(const double* in, double* out, std::size_t count, std::uint32_t* left, int&)
{
    const __m256d signBit = _mm256_set1_pd(-0.0);
    const __m256d shift = _mm256_set1_pd(kIntegerShift);
    const __m256d half = _mm256_set1_pd(0.5);
    std::size_t leftCount = 0;
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m256d v = _mm256_loadu_pd(in + i);
        const __m256d a = _mm256_andnot_pd(signBit, v);
        // One decade for the four lanes, taken from the first: every lane within its bounds.
        const int e = VectorDecade(__builtin_fabs(in[i]));
        bool group = e >= kVectorLowDecade;
        if (group) {
            const __m256d low = _mm256_set1_pd(kVectorDecades.bound[e - kVectorLowDecade]);
            const __m256d high = _mm256_set1_pd(kVectorDecades.bound[e - kVectorLowDecade + 1]);
            const __m256d inside = _mm256_and_pd(_mm256_cmp_pd(a, low, _CMP_GE_OQ), _mm256_cmp_pd(a, high, _CMP_LT_OQ));
            group = _mm256_movemask_pd(inside) == 0xF;
        }
        if (!group) {
            for (std::size_t j = i; j < i + 4; ++j)
                Lane(in, out, j, left, leftCount);
            continue;
        }
        const __m256d p = _mm256_set1_pd(kVectorDecades.scale[e - kVectorLowDecade]);
        const __m256d hi = _mm256_mul_pd(a, p);
        const __m256d n = _mm256_sub_pd(_mm256_add_pd(hi, shift), shift);
        const __m256d halfway = _mm256_cmp_pd(_mm256_andnot_pd(signBit, _mm256_sub_pd(hi, n)), half, _CMP_EQ_OQ);
        // On the halfway lanes the sign of hi's exact error decides, as in
        // RoundFromHalfway, without a branch; an exact tie is the text's to round.
        const __m256d error = _mm256_fmsub_pd(a, p, hi);
        const __m256d up = _mm256_cmp_pd(error, _mm256_setzero_pd(), _CMP_GT_OQ);
        const __m256d away = _mm256_blendv_pd(_mm256_sub_pd(hi, half), _mm256_add_pd(hi, half), up);
        const __m256d digits = _mm256_blendv_pd(n, away, halfway);
        const int ties =
            _mm256_movemask_pd(_mm256_and_pd(halfway, _mm256_cmp_pd(error, _mm256_setzero_pd(), _CMP_EQ_OQ)));
        const __m256d rounded = _mm256_or_pd(_mm256_div_pd(digits, p), _mm256_and_pd(signBit, v));
        if (ties == 0) {
            _mm256_storeu_pd(out + i, rounded);
            continue;
        }
        alignas(32) double lanes[4];
        _mm256_store_pd(lanes, rounded);
        for (int j = 0; j < 4; ++j) {
            if (ties & (1 << j))
                left[leftCount++] = static_cast<std::uint32_t>(i + static_cast<std::size_t>(j));
            else
                out[i + static_cast<std::size_t>(j)] = lanes[j];
        }
    }
    for (; i < count; ++i)
        Lane(in, out, i, left, leftCount);
    return leftCount;
}

}  // namespace teplo
