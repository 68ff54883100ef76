/*
 * Combines two operands node by node and sorts the results: a finite one goes to out, the index of
 * any other to notFinite. ArithmeticColumn passes the road chosen for the process to
 * ArithmeticColumnOn, which gets a loop from LoopOf and calls it. The operator and both broadcast
 * flags are template arguments, so no loop has to test them at run time. Avx2 leaves its last
 * lanes to the scalar loop, while Avx512 masks them.
 */
#include "engine/column_arithmetic.h"

#include <bit>
#include <cmath>
#include <immintrin.h>

namespace teplo {

namespace {

template <char kOp>
double Apply(double a, double b)
{
    if constexpr (kOp == '+')
        return a + b;
    else if constexpr (kOp == '-')
        return a - b;
    else if constexpr (kOp == '*')
        return a * b;
    else
        return a / b; // a zero divisor gives an infinity or a NaN, which is not finite
}

// The lanes from j on, one by one.
template <char kOp, bool kA, bool kB>
std::size_t ScalarLanes(const double* a, const double* b, double* out, std::size_t j, std::size_t count,
                        std::uint32_t* notFinite, std::size_t bad)
{
    // bad carries on the count of the caller, so indexes found here follow those already in
    // notFinite and the list stays ascending.
    for (; j < count; ++j) {
        // A broadcast operand is read again at every node, so its value must not lie inside out.
        const double r = Apply<kOp>(a[kA ? 0 : j], b[kB ? 0 : j]);
        if (std::isfinite(r))
            out[j] = r;
        else
            notFinite[bad++] = static_cast<std::uint32_t>(j);
    }
    return bad;
}

template <char kOp, bool kA, bool kB>
std::size_t Scalar(const double* a, const double* b, double* out, std::size_t count, std::uint32_t* notFinite)
{
    return ScalarLanes<kOp, kA, kB>(a, b, out, 0, count, notFinite, 0);
}

// The target attribute allows these instructions in this function alone, whatever the rest is
// compiled for; it may only be reached on a processor that has them.
template <char kOp>
__attribute__((target("avx2,fma"))) __m256d Apply256(__m256d a, __m256d b)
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
__attribute__((target("avx2,fma"))) std::size_t Avx2(const double* a, const double* b, double* out,
                                                     std::size_t count, std::uint32_t* notFinite)
{
    // -0.0 has just the sign bit set, so and-not with it gives the absolute value.
    const __m256d infinity = _mm256_set1_pd(HUGE_VAL), signBit = _mm256_set1_pd(-0.0);
    // A broadcast operand's one value; the other's first may lie beyond an empty column.
    const __m256d a0 = kA ? _mm256_set1_pd(a[0]) : _mm256_setzero_pd();
    const __m256d b0 = kB ? _mm256_set1_pd(b[0]) : _mm256_setzero_pd();
    std::size_t bad = 0, j = 0;
    // Only whole groups of four: for count 11 the loop ends at j = 8 and ScalarLanes takes 8, 9
    // and 10.
    for (; j + 4 <= count; j += 4) {
        const __m256d r = Apply256<kOp>(kA ? a0 : _mm256_loadu_pd(a + j), kB ? b0 : _mm256_loadu_pd(b + j));
        // |r| < infinity is false for infinities and, the comparison being ordered, for NaN too.
        // Results 1, inf, NaN, -2 give the bits 1001, so lanes 1 and 2 are listed below.
        const int finite = _mm256_movemask_pd(_mm256_cmp_pd(_mm256_andnot_pd(signBit, r), infinity, _CMP_LT_OQ));
        if (finite == 0xF) {
            _mm256_storeu_pd(out + j, r);
            continue;
        }
        // The finite lanes are stored one by one, since out must keep its old value at the others.
        alignas(32) double lanes[4];
        _mm256_store_pd(lanes, r);
        for (int l = 0; l < 4; ++l) {
            if (finite & (1 << l))
                out[j + static_cast<std::size_t>(l)] = lanes[l];
            else
                notFinite[bad++] = static_cast<std::uint32_t>(j) + static_cast<std::uint32_t>(l);
        }
    }
    return ScalarLanes<kOp, kA, kB>(a, b, out, j, count, notFinite, bad);
}

template <char kOp>
__attribute__((target("avx512f"))) __m512d Apply512(__m512d a, __m512d b)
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
__attribute__((target("avx512f"))) std::size_t Avx512(const double* a, const double* b, double* out,
                                                      std::size_t count, std::uint32_t* notFinite)
{
    const __m512d infinity = _mm512_set1_pd(HUGE_VAL);
    const __m512d a0 = kA ? _mm512_set1_pd(a[0]) : _mm512_setzero_pd();
    const __m512d b0 = kB ? _mm512_set1_pd(b[0]) : _mm512_setzero_pd();
    std::size_t bad = 0;
    for (std::size_t j = 0; j < count; j += 8) {
        const bool whole = j + 8 <= count;
        // A bit per lane in use: with count 11 and j = 8 three are left, and (1 << 3) - 1 = 7.
        // Lanes outside the mask are neither loaded nor stored, so nothing past the columns is
        // touched.
        const auto lanes = static_cast<__mmask8>(whole ? 0xFF : (1u << (count - j)) - 1);
        const __m512d x = kA ? a0 : whole ? _mm512_loadu_pd(a + j) : _mm512_maskz_loadu_pd(lanes, a + j);
        const __m512d y = kB ? b0 : whole ? _mm512_loadu_pd(b + j) : _mm512_maskz_loadu_pd(lanes, b + j);
        const __m512d r = Apply512<kOp>(x, y);
        // The compare runs under the same mask, so the unused lanes of a tail never count as
        // finite, and a tail always goes on to the masked store.
        const __mmask8 finite = _mm512_mask_cmp_pd_mask(lanes, _mm512_abs_pd(r), infinity, _CMP_LT_OQ);
        if (finite == 0xFF) {
            _mm512_storeu_pd(out + j, r);
            continue;
        }
        _mm512_mask_storeu_pd(out + j, finite, r);
        // Takes the lowest set bit each time and clears it, which keeps the indexes ascending. In
        // that tail, finite = 101 leaves rest = 010, the index 8 + 1 = 9.
        for (unsigned rest = lanes & ~finite & 0xFFu; rest != 0; rest &= rest - 1)
            notFinite[bad++] = static_cast<std::uint32_t>(j) + static_cast<std::uint32_t>(std::countr_zero(rest));
    }
    return bad;
}

using Loop = std::size_t (*)(const double*, const double*, double*, std::size_t, std::uint32_t*);

template <char kOp, bool kA, bool kB>
Loop RoadLoop(CpuRoad road)
{
    switch (road) {
    case CpuRoad::Avx512: return Avx512<kOp, kA, kB>;
    case CpuRoad::Avx2: return Avx2<kOp, kA, kB>;
    case CpuRoad::Scalar: break;
    }
    // Also the answer for a road the switch does not name.
    return Scalar<kOp, kA, kB>;
}

// Turns the run-time flags into template arguments, once per column instead of once per node.
template <char kOp>
Loop OperatorLoop(CpuRoad road, bool aBroadcast, bool bBroadcast)
{
    if (aBroadcast)
        return bBroadcast ? RoadLoop<kOp, true, true>(road) : RoadLoop<kOp, true, false>(road);
    return bBroadcast ? RoadLoop<kOp, false, true>(road) : RoadLoop<kOp, false, false>(road);
}

Loop LoopOf(CpuRoad road, char op, bool aBroadcast, bool bBroadcast)
{
    switch (op) {
    case '+': return OperatorLoop<'+'>(road, aBroadcast, bBroadcast);
    case '-': return OperatorLoop<'-'>(road, aBroadcast, bBroadcast);
    case '*': return OperatorLoop<'*'>(road, aBroadcast, bBroadcast);
    // Any other character divides too, so op must be one of the four.
    default: return OperatorLoop<'/'>(road, aBroadcast, bBroadcast);
    }
}

// Fixed once for the process, so calls to ArithmeticColumn do not choose again.
const CpuRoad kRoad = ChosenRoad();

} // namespace

std::size_t ArithmeticColumnOn(CpuRoad road, char op, ColumnOperand a, ColumnOperand b, double* out,
                               std::size_t count, std::uint32_t* notFinite)
{
    return LoopOf(road, op, a.broadcast, b.broadcast)(a.data, b.data, out, count, notFinite);
}

std::size_t ArithmeticColumn(char op, ColumnOperand a, ColumnOperand b, double* out, std::size_t count,
                             std::uint32_t* notFinite)
{
    return ArithmeticColumnOn(kRoad, op, a, b, out, count, notFinite);
}

} // namespace teplo
