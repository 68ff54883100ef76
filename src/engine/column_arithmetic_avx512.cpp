// ArithmeticColumn eight lanes at a time; compiled with -mavx512f.

#include "engine/column_arithmetic.h"

#include "engine/column_arithmetic_loops.h"

#include <cmath>
#include <immintrin.h>

namespace teplo {

namespace {

template <char kOp>
__m512d Apply(__m512d a, __m512d b)
{
    if constexpr (kOp == '+')
        return _mm512_add_pd(a, b);
    else if constexpr (kOp == '-')
        return _mm512_sub_pd(a, b);
    else if constexpr (kOp == '*')
        return _mm512_mul_pd(a, b);
    else
        return _mm512_div_pd(a, b);
}

// Eight lanes a group, the tail a group of fewer: masked loads and stores only where
// needed, as they are slow.
template <char kOp, bool kA, bool kB>
struct Avx512Loop {
    static std::size_t Run(const double* a, const double* b, double* out, std::size_t count, std::uint32_t* notFinite)
    {
        const __m512d infinity = _mm512_set1_pd(HUGE_VAL);
        const __m512d a0 = kA ? _mm512_set1_pd(a[0]) : _mm512_setzero_pd();
        const __m512d b0 = kB ? _mm512_set1_pd(b[0]) : _mm512_setzero_pd();
        std::size_t bad = 0;
        for (std::size_t j = 0; j < count; j += 8) {
            const bool whole = j + 8 <= count;
            const auto lanes = static_cast<__mmask8>(whole ? 0xFF : (1u << (count - j)) - 1);
            const __m512d x = kA ? a0 : whole ? _mm512_loadu_pd(a + j) : _mm512_maskz_loadu_pd(lanes, a + j);
            const __m512d y = kB ? b0 : whole ? _mm512_loadu_pd(b + j) : _mm512_maskz_loadu_pd(lanes, b + j);
            const __m512d r = Apply<kOp>(x, y);
            const __mmask8 finite = _mm512_mask_cmp_pd_mask(lanes, _mm512_abs_pd(r), infinity, _CMP_LT_OQ);
            if (finite == 0xFF) {
                _mm512_storeu_pd(out + j, r);
                continue;
            }
            _mm512_mask_storeu_pd(out + j, finite, r);
            for (unsigned rest = lanes & ~finite & 0xFFu; rest != 0; rest &= rest - 1)
                notFinite[bad++] = static_cast<std::uint32_t>(j) + static_cast<std::uint32_t>(__builtin_ctz(rest));
        }
        return bad;
    }
};

}  // namespace

std::size_t avx512::ArithmeticColumn(char op, ColumnOperand a, ColumnOperand b, double* out, std::size_t count,
                                     std::uint32_t* notFinite)
{
    return column_arithmetic_detail::RunLoop<Avx512Loop>(op, a, b, out, count, notFinite);
}

}  // namespace teplo
