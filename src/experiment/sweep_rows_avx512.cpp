// The sweep's rows eight at a time; compiled with -mavx512f.

#include "experiment/sweep_rows.h"

#include <cmath>
#include <immintrin.h>

namespace teplo {

void avx512::RowRhs(const double* prev, double* cur, std::size_t first, std::size_t count,
                    const WeightedCoefficients& k)
{
    const __m512d two = _mm512_set1_pd(2), inverseDt = _mm512_set1_pd(k.inverseDt);
    const __m512d explicitPart = _mm512_set1_pd(k.explicitPart);
    std::size_t j = 0;
    for (; j + 8 <= count; j += 8) {
        const std::size_t i = first + j;
        const __m512d mid = _mm512_loadu_pd(prev + i);
        const __m512d second = _mm512_add_pd(_mm512_loadu_pd(prev + i - 1),
                                             _mm512_sub_pd(_mm512_loadu_pd(prev + i + 1), _mm512_mul_pd(two, mid)));
        const __m512d rhs = _mm512_add_pd(_mm512_mul_pd(mid, inverseDt), _mm512_mul_pd(explicitPart, second));
        _mm512_storeu_pd(cur + i, _mm512_add_pd(rhs, _mm512_loadu_pd(cur + i)));
    }
    scalar::RowRhs(prev, cur, first + j, count - j, k);
}

bool avx512::CorrectRows(double* row, const double* reversed, const double* spike, std::size_t count, double before,
                         double after)
{
    const __m512d b = _mm512_set1_pd(before), a = _mm512_set1_pd(after);
    const __m512d infinity = _mm512_set1_pd(HUGE_VAL);
    __mmask8 finite = 0xFF;
    std::size_t j = 0;
    for (; j + 8 <= count; j += 8) {
        const __m512d v =
            _mm512_sub_pd(_mm512_sub_pd(_mm512_loadu_pd(row + j), _mm512_mul_pd(_mm512_loadu_pd(reversed + j), b)),
                          _mm512_mul_pd(_mm512_loadu_pd(spike + j), a));
        _mm512_storeu_pd(row + j, v);
        finite &= _mm512_cmp_pd_mask(_mm512_abs_pd(v), infinity, _CMP_LT_OQ);
    }
    const bool tail = scalar::CorrectRows(row + j, reversed + j, spike + j, count - j, before, after);
    return finite == 0xFF && tail;
}

}  // namespace teplo
