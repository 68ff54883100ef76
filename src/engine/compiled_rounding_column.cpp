#include "engine/compiled_rounding_column.h"

#include "engine/compiled_rounding.h"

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

const bool kVectorRounding = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");

} // namespace

bool HasVectorRounding() { return kVectorRounding; }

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

std::size_t RoundTo15Column(const double* in, double* out, std::size_t count, std::uint32_t* left)
{
    return kVectorRounding ? VectorRoad(in, out, count, left) : RoundTo15ColumnScalar(in, out, count, left);
}

} // namespace teplo
