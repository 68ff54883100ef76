#include "engine/compiled_rounding_column.h"

#include "engine/compiled_rounding.h"

#include <algorithm>
#include <bit>
#include <immintrin.h>

namespace teplo {

namespace {

using namespace rounding_detail;

// The decades of the vector road: scaling by 10^(14 - e) is a product with an exact
// power of ten, and scaling back a quotient.
constexpr int kVectorLowDecade = -7;
constexpr int kVectorHighDecade = 13;
static_assert(kVectorLowDecade > kLowDecade && kVectorHighDecade < kHighDecade);
static_assert(14 - kVectorLowDecade < kExactPowers);

// The decade bounds with the same doubles as DecadeBound: 10^e for e = low .. high + 1.
constexpr auto MakeVectorBounds()
{
    std::array<double, kVectorHighDecade - kVectorLowDecade + 2> b{};
    for (int e = kVectorLowDecade; e <= kVectorHighDecade + 1; ++e)
        b[static_cast<std::size_t>(e - kVectorLowDecade)] = kDecadeBound[static_cast<std::size_t>(e - kLowDecade - 1)];
    return b;
}
constexpr auto kVectorBound = MakeVectorBounds();

bool Lane(const double* in, double* out, std::size_t i, std::uint32_t* left, std::size_t& leftCount)
{
    double rounded = 0;
    if (TryRoundTo15Fast(in[i], rounded)) {
        out[i] = rounded;
        return true;
    }
    left[leftCount++] = static_cast<std::uint32_t>(i);
    return false;
}

// The decade e of a, when kVectorLowDecade <= e <= kVectorHighDecade; otherwise a value
// outside that range.
int VectorDecade(double a)
{
    if (!(a >= kVectorBound.front() && a < kVectorBound.back()))
        return kVectorLowDecade - 1;
    const int binaryExponent = static_cast<int>(std::bit_cast<std::uint64_t>(a) >> 52) - 1023;
    const int e0 = LowerDecade(binaryExponent);
    return a >= DecadeBound(e0 + 1) ? e0 + 1 : e0;
}

__attribute__((target("avx2,fma"))) std::size_t VectorRoad(const double* in, double* out, std::size_t count,
                                                           std::uint32_t* left)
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
        const int e = VectorDecade(std::fabs(in[i]));
        bool group = e >= kVectorLowDecade;
        if (group) {
            const __m256d low = _mm256_set1_pd(kVectorBound[static_cast<std::size_t>(e - kVectorLowDecade)]);
            const __m256d high = _mm256_set1_pd(kVectorBound[static_cast<std::size_t>(e - kVectorLowDecade + 1)]);
            const __m256d inside = _mm256_and_pd(_mm256_cmp_pd(a, low, _CMP_GE_OQ), _mm256_cmp_pd(a, high, _CMP_LT_OQ));
            group = _mm256_movemask_pd(inside) == 0xF;
        }
        if (!group) {
            for (std::size_t j = i; j < i + 4; ++j)
                Lane(in, out, j, left, leftCount);
            continue;
        }
        const __m256d p = _mm256_set1_pd(kPow10[static_cast<std::size_t>(14 - e)]);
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

// The AVX-512 road: each group of eight lanes takes the lanes that lie in the decade
// tried, the carried one first and then the first pending lane's, until every lane is
// rounded or left to the scalar road; the tail is a group of fewer lanes.
__attribute__((target("avx512f"))) std::size_t Avx512Road(const double* in, double* out, std::size_t count,
                                                         std::uint32_t* left, int& decade)
{
    const __m512i signBit = _mm512_set1_epi64(INT64_MIN);
    const __m512d shift = _mm512_set1_pd(kIntegerShift);
    const __m512d half = _mm512_set1_pd(0.5);
    const __m512d zero = _mm512_setzero_pd();
    std::size_t leftCount = 0;
    int e = decade;
    for (std::size_t i = 0; i < count; i += 8) {
        const std::size_t lanes = std::min<std::size_t>(8, count - i);
        auto pending = static_cast<__mmask8>((1u << lanes) - 1);
        const __m512d v = _mm512_maskz_loadu_pd(pending, in + i);
        const __m512d a = _mm512_abs_pd(v);
        unsigned leftLanes = 0;
        while (pending != 0) {
            if (e >= kVectorLowDecade && e <= kVectorHighDecade) {
                const auto bound = static_cast<std::size_t>(e - kVectorLowDecade);
                const __mmask8 inside =
                    _mm512_mask_cmp_pd_mask(pending, a, _mm512_set1_pd(kVectorBound[bound]), _CMP_GE_OQ) &
                    _mm512_cmp_pd_mask(a, _mm512_set1_pd(kVectorBound[bound + 1]), _CMP_LT_OQ);
                if (inside != 0) {
                    const __m512d p = _mm512_set1_pd(kPow10[static_cast<std::size_t>(14 - e)]);
                    const __m512d hi = _mm512_mul_pd(a, p);
                    const __m512d n = _mm512_sub_pd(_mm512_add_pd(hi, shift), shift);
                    const __mmask8 halfway = _mm512_cmp_pd_mask(_mm512_abs_pd(_mm512_sub_pd(hi, n)), half, _CMP_EQ_OQ);
                    // As on the AVX2 road: on a halfway lane the sign of hi's exact error
                    // decides; an exact tie is the text's to round.
                    const __m512d error = _mm512_fmsub_pd(a, p, hi);
                    const __mmask8 up = _mm512_cmp_pd_mask(error, zero, _CMP_GT_OQ);
                    const __m512d away = _mm512_mask_blend_pd(up, _mm512_sub_pd(hi, half), _mm512_add_pd(hi, half));
                    const __m512d digits = _mm512_mask_blend_pd(halfway, n, away);
                    const __mmask8 ties = inside & halfway & _mm512_cmp_pd_mask(error, zero, _CMP_EQ_OQ);
                    const __m512i magnitude = _mm512_castpd_si512(_mm512_div_pd(digits, p));
                    const __m512i sign = _mm512_and_si512(_mm512_castpd_si512(v), signBit);
                    _mm512_mask_storeu_pd(out + i, static_cast<__mmask8>(inside & ~ties),
                                          _mm512_castsi512_pd(_mm512_or_si512(magnitude, sign)));
                    leftLanes |= ties;
                    pending = static_cast<__mmask8>(pending & ~inside);
                    if (pending == 0)
                        break;
                }
            }
            // No lane left in that decade: the first pending lane's, unless that one was
            // tried already or lies outside the vector road, which leaves the lane alone.
            const auto j = static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(pending)));
            const int next = VectorDecade(std::fabs(in[i + j]));
            if (next >= kVectorLowDecade && next != e) {
                e = next;
                continue;
            }
            double rounded = 0;
            if (TryRoundTo15Fast(in[i + j], rounded))
                out[i + j] = rounded;
            else
                leftLanes |= 1u << j;
            pending = static_cast<__mmask8>(pending & ~(1u << j));
        }
        for (; leftLanes != 0; leftLanes &= leftLanes - 1)
            left[leftCount++] = static_cast<std::uint32_t>(i) + static_cast<std::uint32_t>(std::countr_zero(leftLanes));
    }
    decade = e;
    return leftCount;
}

using Road = std::size_t (*)(const double*, double*, std::size_t, std::uint32_t*, int&);

std::size_t ScalarRoad(const double* in, double* out, std::size_t count, std::uint32_t* left, int&)
{
    return RoundTo15ColumnScalar(in, out, count, left);
}

std::size_t Avx2Road(const double* in, double* out, std::size_t count, std::uint32_t* left, int&)
{
    return VectorRoad(in, out, count, left);
}

Road RoadOf(CpuRoad road)
{
    switch (road) {
    case CpuRoad::Avx512: return Avx512Road;
    case CpuRoad::Avx2: return Avx2Road;
    case CpuRoad::Scalar: break;
    }
    return ScalarRoad;
}

const Road kChosenRoad = RoadOf(ChosenRoad());

} // namespace

bool HasVectorRounding() { return HasRoad(CpuRoad::Avx2); }

std::size_t RoundTo15ColumnScalar(const double* in, double* out, std::size_t count, std::uint32_t* left)
{
    std::size_t leftCount = 0;
    for (std::size_t i = 0; i < count; ++i)
        Lane(in, out, i, left, leftCount);
    return leftCount;
}

std::size_t RoundTo15ColumnVector(const double* in, double* out, std::size_t count, std::uint32_t* left)
{
    return VectorRoad(in, out, count, left);
}

std::size_t RoundTo15ColumnAvx512(const double* in, double* out, std::size_t count, std::uint32_t* left,
                                  int& decade)
{
    return Avx512Road(in, out, count, left, decade);
}

std::size_t RoundTo15ColumnOn(CpuRoad road, const double* in, double* out, std::size_t count, std::uint32_t* left,
                              int& decade)
{
    return RoadOf(road)(in, out, count, left, decade);
}

std::size_t RoundTo15Column(const double* in, double* out, std::size_t count, std::uint32_t* left, int& decade)
{
    return kChosenRoad(in, out, count, left, decade);
}

std::size_t RoundTo15Column(const double* in, double* out, std::size_t count, std::uint32_t* left)
{
    int decade = 0;
    return kChosenRoad(in, out, count, left, decade);
}

} // namespace teplo
