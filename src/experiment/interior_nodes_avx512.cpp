// InteriorNodes eight nodes at a time; compiled with -mavx512f.

#include "experiment/interior_nodes.h"

#include <cmath>
#include <immintrin.h>

namespace teplo {

namespace {

// InteriorValue on eight nodes.
__attribute__((always_inline)) inline __m512d Nodes(__m512d left, __m512d mid, __m512d right, __m512d source,
                                                    const InteriorCoefficients& k)
{
    const __m512d a = _mm512_sub_pd(right, _mm512_mul_pd(_mm512_set1_pd(2), mid));
    const __m512d rhs = _mm512_add_pd(_mm512_mul_pd(_mm512_add_pd(left, a), _mm512_set1_pd(k.diffusion)), source);
    return _mm512_div_pd(_mm512_add_pd(_mm512_div_pd(mid, _mm512_set1_pd(k.dt)), rhs), _mm512_set1_pd(k.denominator));
}

}  // namespace

// Eight nodes a group, the tail a group of fewer: masked loads and stores only there,
// as they are slow.
std::size_t avx512::InteriorNodes(const double* prev, double* cur, const double* f, std::size_t first,
                                  std::size_t count, const InteriorCoefficients& k)
{
    const __m512d infinity = _mm512_set1_pd(HUGE_VAL);
    std::size_t j = 0;
    for (; j + 8 <= count; j += 8) {
        const std::size_t i = first + j;
        const __m512d u = Nodes(_mm512_loadu_pd(prev + i - 1), _mm512_loadu_pd(prev + i), _mm512_loadu_pd(prev + i + 1),
                                _mm512_loadu_pd(f + j), k);
        _mm512_storeu_pd(cur + i, u);
        const __mmask8 finite = _mm512_cmp_pd_mask(_mm512_abs_pd(u), infinity, _CMP_LT_OQ);
        if (finite != 0xFF)
            return i + static_cast<std::size_t>(__builtin_ctz(~static_cast<unsigned>(finite)));
    }
    if (j == count)
        return first + count;
    const std::size_t i = first + j;
    const auto lanes = static_cast<__mmask8>((1u << (count - j)) - 1);
    const __m512d u = Nodes(_mm512_maskz_loadu_pd(lanes, prev + i - 1), _mm512_maskz_loadu_pd(lanes, prev + i),
                            _mm512_maskz_loadu_pd(lanes, prev + i + 1), _mm512_maskz_loadu_pd(lanes, f + j), k);
    _mm512_mask_storeu_pd(cur + i, lanes, u);
    const __mmask8 finite = _mm512_mask_cmp_pd_mask(lanes, _mm512_abs_pd(u), infinity, _CMP_LT_OQ);
    if (finite != lanes)
        return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(lanes & ~finite)));
    return first + count;
}

}  // namespace teplo
