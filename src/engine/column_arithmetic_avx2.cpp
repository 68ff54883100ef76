// ArithmeticColumn four lanes at a time; compiled with -mavx2 -mfma.

#include "engine/column_arithmetic.h"

#include "engine/column_arithmetic_loops.h"

#include <cmath>
#include <immintrin.h>

namespace teplo {

namespace {

template <char kOp>
__m256d Apply(__m256d a, __m256d b)
{
    if constexpr (kOp == '+')
        return _mm256_add_pd(a, b);
    else if constexpr (kOp == '-')
        return _mm256_sub_pd(a, b);
    else if constexpr (kOp == '*')
        return _mm256_mul_pd(a, b);
    else
        return _mm256_div_pd(a, b);
}

template <char kOp, bool kA, bool kB>
struct Avx2Loop {
    static std::size_t Run(const double* a, const double* b, double* out, std::size_t count, std::uint32_t* notFinite)
    {
        const __m256d infinity = _mm256_set1_pd(HUGE_VAL), signBit = _mm256_set1_pd(-0.0);
        // A broadcast operand's one value; the other's first may lie beyond an empty column.
        const __m256d a0 = kA ? _mm256_set1_pd(a[0]) : _mm256_setzero_pd();
        const __m256d b0 = kB ? _mm256_set1_pd(b[0]) : _mm256_setzero_pd();
        std::size_t bad = 0, j = 0;
        for (; j + 4 <= count; j += 4) {
            const __m256d r = Apply<kOp>(kA ? a0 : _mm256_loadu_pd(a + j), kB ? b0 : _mm256_loadu_pd(b + j));
            const int finite = _mm256_movemask_pd(_mm256_cmp_pd(_mm256_andnot_pd(signBit, r), infinity, _CMP_LT_OQ));
            if (finite == 0xF) {
                _mm256_storeu_pd(out + j, r);
                continue;
            }
            alignas(32) double lanes[4];
            _mm256_store_pd(lanes, r);
            for (int l = 0; l < 4; ++l) {
                if (finite & (1 << l))
                    out[j + static_cast<std::size_t>(l)] = lanes[l];
                else
                    notFinite[bad++] = static_cast<std::uint32_t>(j) + static_cast<std::uint32_t>(l);
            }
        }
        if (j == count)
            return bad;
        // The tail on the scalar road, its indexes made the column's.
        const std::size_t tail = scalar::ArithmeticColumn(kOp, {kA ? a : a + j, kA}, {kB ? b : b + j, kB}, out + j,
                                                          count - j, notFinite + bad);
        for (std::size_t i = bad; i < bad + tail; ++i)
            notFinite[i] += static_cast<std::uint32_t>(j);
        return bad + tail;
    }
};

}  // namespace

std::size_t avx2::ArithmeticColumn(char op, ColumnOperand a, ColumnOperand b, double* out, std::size_t count,
                                   std::uint32_t* notFinite)
{
    return column_arithmetic_detail::RunLoop<Avx2Loop>(op, a, b, out, count, notFinite);
}

}  // namespace teplo
