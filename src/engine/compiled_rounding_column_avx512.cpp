// RoundTo15Column eight lanes at a time, the small values too; compiled with -mavx512f.

#include "engine/compiled_rounding_column.h"

#include "engine/compiled_rounding_vector.h"

#include <immintrin.h>

namespace teplo {

using namespace rounding_detail;

namespace {

// One decade of the avx512 road: its bounds and its power of ten, e one of the vector
// roads' decades.
struct Decade512 {
    __m512d low, high, p;
};

__attribute__((always_inline)) inline Decade512 DecadeOf512(int e)
{
    const int at = e - kVectorLowDecade;
    return {_mm512_set1_pd(kVectorDecades.bound[at]), _mm512_set1_pd(kVectorDecades.bound[at + 1]),
            _mm512_set1_pd(kVectorDecades.scale[at])};
}

// The lanes of a group of eight that lie in the decade d: the rounded values, with the
// lanes that lie in d and are no exact tie in `rounded`, and those that are in `ties`,
// the text's to round. The digits are the integer nearest to v * p, which is
// floor(RD(v * p) + 1/2) for every product not halfway exactly: RD(v * p) is the largest
// double not above it, and every half integer of the range is a double.
__attribute__((always_inline)) inline __m512d RoundInDecade(__m512d v, const Decade512& d, __mmask8 lanes,
                                                            __mmask8& rounded, __mmask8& ties)
{
    constexpr int kDown = _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC;
    const __m512d half = _mm512_set1_pd(0.5);
    const __m512d a = _mm512_abs_pd(v);
    const __mmask8 inside =
        _mm512_mask_cmp_pd_mask(lanes, a, d.low, _CMP_GE_OQ) & _mm512_cmp_pd_mask(a, d.high, _CMP_LT_OQ);
    // The masked forms, over every lane: GCC 12's plain ones start from an undefined value.
    const __m512d down = _mm512_mask_mul_round_pd(v, 0xFF, v, d.p, kDown);
    const __m512d digits = _mm512_mask_roundscale_pd(v, 0xFF, _mm512_add_pd(down, half), kDown);
    // A tie: the product is digits - 1/2 exactly.
    ties = _mm512_mask_cmp_pd_mask(inside, _mm512_fmsub_pd(v, d.p, _mm512_sub_pd(digits, half)), _mm512_setzero_pd(),
                                   _CMP_EQ_OQ);
    rounded = static_cast<__mmask8>(inside & ~ties);
    return _mm512_div_pd(digits, d.p);
}

// The avx512 road takes the small decades too, down to kSmallLowDecade, as RoundSmall
// does: the same algorithm, lane by lane.
constexpr int kNoDecade = kSmallLowDecade - 1;

int WideDecade(double a)
{
    if (a >= 0x1p-1000 && a < kVectorDecades.bound[0])
        return SmallDecadeOf(a);
    const int e = VectorDecade(a);
    return e >= kVectorLowDecade ? e : kNoDecade;
}

bool WideRoadDecade(int e) { return e >= kSmallLowDecade && e <= kVectorHighDecade; }

struct SmallDecade512 {
    __m512d low, high, up, down, fiveHi, fiveLo, inverseHi, inverseLo;
};

__attribute__((always_inline)) inline SmallDecade512 SmallDecadeOf512(int e)
{
    const SmallDecade& d = SmallDecadeAt(e);
    return {_mm512_set1_pd(d.low),       _mm512_set1_pd(d.high),     _mm512_set1_pd(d.up),
            _mm512_set1_pd(d.down),      _mm512_set1_pd(d.fiveHi),   _mm512_set1_pd(d.fiveLo),
            _mm512_set1_pd(d.inverseHi), _mm512_set1_pd(d.inverseLo)};
}

// RoundSmall on the lanes of a group that lie in the small decade d: the rounded values,
// the lanes done in `rounded`; a lane too near halfway to tell is not done (and no exact
// ties exist there).
__attribute__((always_inline)) inline __m512d RoundInSmallDecade(__m512d v, const SmallDecade512& d, __mmask8 lanes,
                                                                 __mmask8& rounded)
{
    const __m512d one = _mm512_set1_pd(1), shift = _mm512_set1_pd(kIntegerShift);
    const __m512d a = _mm512_abs_pd(v);
    const __mmask8 inside =
        _mm512_mask_cmp_pd_mask(lanes, a, d.low, _CMP_GE_OQ) & _mm512_cmp_pd_mask(a, d.high, _CMP_LT_OQ);
    // The digits: the integer nearest to a * 2^k * 5^k = hi + error + lo.
    const __m512d scaled = _mm512_mul_pd(a, d.up);
    const __m512d hi = _mm512_mul_pd(scaled, d.fiveHi);
    const __m512d error = _mm512_fmsub_pd(scaled, d.fiveHi, hi);
    const __m512d n = _mm512_sub_pd(_mm512_add_pd(hi, shift), shift);
    const __m512d past = _mm512_add_pd(_mm512_sub_pd(hi, n), _mm512_add_pd(error, _mm512_mul_pd(scaled, d.fiveLo)));
    const __m512d distance = _mm512_abs_pd(past);
    const __mmask8 clear = _mm512_cmp_pd_mask(distance, _mm512_set1_pd(0.5 - kSmallMargin), _CMP_LT_OQ) |
                           (_mm512_cmp_pd_mask(distance, _mm512_set1_pd(0.5 + kSmallMargin), _CMP_GT_OQ) &
                            _mm512_cmp_pd_mask(distance, _mm512_set1_pd(1.5 - kSmallMargin), _CMP_LT_OQ));
    __m512d digits = _mm512_mask_add_pd(n, _mm512_cmp_pd_mask(past, _mm512_set1_pd(0.5), _CMP_GT_OQ), n, one);
    digits = _mm512_mask_sub_pd(digits, _mm512_cmp_pd_mask(past, _mm512_set1_pd(-0.5), _CMP_LT_OQ), digits, one);
    const __mmask8 digitsInRange = _mm512_cmp_pd_mask(digits, _mm512_set1_pd(1e14), _CMP_GE_OQ) &
                                   _mm512_cmp_pd_mask(digits, _mm512_set1_pd(1e15), _CMP_LE_OQ);
    // Read back: the double nearest to digits * 5^-k = p + rest, unless the product lies
    // too near halfway between r and its neighbour on its side.
    const __m512d p = _mm512_mul_pd(digits, d.inverseHi);
    const __m512d rest = _mm512_add_pd(_mm512_fmsub_pd(digits, d.inverseHi, p), _mm512_mul_pd(digits, d.inverseLo));
    const __m512d r = _mm512_add_pd(p, rest);
    const __m512d beyond = _mm512_add_pd(_mm512_sub_pd(p, r), rest);
    const __m512i bits = _mm512_castpd_si512(r);
    const __m512d above = _mm512_sub_pd(_mm512_castsi512_pd(_mm512_add_epi64(bits, _mm512_set1_epi64(1))), r);
    const __m512d below = _mm512_sub_pd(r, _mm512_castsi512_pd(_mm512_sub_epi64(bits, _mm512_set1_epi64(1))));
    const __m512d gap = _mm512_mask_blend_pd(_mm512_cmp_pd_mask(beyond, _mm512_setzero_pd(), _CMP_GE_OQ), below, above);
    const __mmask8 told =
        _mm512_cmp_pd_mask(_mm512_abs_pd(beyond), _mm512_mul_pd(gap, _mm512_set1_pd(0.5 - kSmallMargin)), _CMP_LT_OQ);
    rounded = static_cast<__mmask8>(inside & clear & digitsInRange & told);
    const __m512i sign = _mm512_and_si512(_mm512_castpd_si512(v), _mm512_set1_epi64(INT64_MIN));
    return _mm512_castsi512_pd(_mm512_or_si512(_mm512_castpd_si512(_mm512_mul_pd(r, d.down)), sign));
}

// The lanes of a group of eight, of the pending ones, that lie in the decade e, small
// or not, stored; returns those still pending, and adds the exact ties to `left`.
__mmask8 RoundPending(__m512d v, double* out, int e, __mmask8 pending, unsigned& left)
{
    __mmask8 rounded = 0, ties = 0;
    __m512d values;
    if (e >= kVectorLowDecade) {
        values = RoundInDecade(v, DecadeOf512(e), pending, rounded, ties);
    } else {
        values = RoundInSmallDecade(v, SmallDecadeOf512(e), pending, rounded);
    }
    _mm512_mask_storeu_pd(out, rounded, values);
    left |= ties;
    return static_cast<__mmask8>(pending & ~(rounded | ties));
}

// A group whose lanes do not all lie in the decade e: that decade unless it was tried
// on the group already, then the first pending lane's, then the scalar road for the
// lanes still pending, which for lanes of many decades is faster. Returns the lanes left
// to the text; e becomes the decade tried last.
unsigned MixedGroup(const double* in, double* out, __mmask8 pending, int& e, bool triedE)
{
    const __m512d v = _mm512_maskz_loadu_pd(pending, in);
    unsigned left = 0;
    if (!triedE && WideRoadDecade(e))
        pending = RoundPending(v, out, e, pending, left);
    if (pending != 0) {
        const int next = WideDecade(__builtin_fabs(in[__builtin_ctz(static_cast<unsigned>(pending))]));
        if (WideRoadDecade(next) && next != e) {
            e = next;
            pending = RoundPending(v, out, e, pending, left);
        }
    }
    for (int j = 0; j < 8; ++j) {
        double rounded = 0;
        if (!(pending & (1u << j)))
            continue;
        if (TryRoundTo15Fast(in[j], rounded))
            out[j] = rounded;
        else
            left |= 1u << j;
    }
    return left;
}

// A whole group in the decade d, of either kind.
__attribute__((always_inline)) inline __m512d RoundWhole(__m512d v, const Decade512& d, __mmask8& rounded,
                                                         __mmask8& ties)
{
    return RoundInDecade(v, d, 0xFF, rounded, ties);
}
__attribute__((always_inline)) inline __m512d RoundWhole(__m512d v, const SmallDecade512& d, __mmask8& rounded,
                                                         __mmask8& ties)
{
    ties = 0;
    return RoundInSmallDecade(v, d, 0xFF, rounded);
}

// Where a run of whole groups in one decade stopped: at the group from `at` on, whose
// lanes in that decade are stored, its exact ties and the lanes still pending told;
// pending is 0 when no whole group stopped it, at the tail or the end.
struct Stop {
    std::size_t at;
    unsigned pending, ties;
};

// The groups from i on as long as all their lanes lie in the decade d.
template <class Decade>
__attribute__((always_inline)) inline Stop WholeGroups(const double* in, double* out, std::size_t i, std::size_t count,
                                                       const Decade& d)
{
    for (; i + 8 <= count; i += 8) {
        __mmask8 rounded = 0, ties = 0;
        const __m512d values = RoundWhole(_mm512_loadu_pd(in + i), d, rounded, ties);
        if (rounded != 0xFF) {
            _mm512_mask_storeu_pd(out + i, rounded, values);
            return {i, 0xFFu & ~static_cast<unsigned>(rounded | ties), ties};
        }
        _mm512_storeu_pd(out + i, values);
    }
    return {i, 0, 0};
}

}  // namespace

// The avx512 road: groups of eight lanes all in the decade carried, the usual case,
// are rounded and stored at once, the decade's constants kept; the lanes of any other
// group that lie elsewhere, and the tail, go lane set by lane set.
std::size_t avx512::RoundTo15Column(const double* in, double* out, std::size_t count, std::uint32_t* left, int& decade)
{
    std::size_t leftCount = 0;
    int e = decade;
    for (std::size_t i = 0; i < count; i += 8) {
        Stop stop{i, 0, 0};
        if (e >= kVectorLowDecade && e <= kVectorHighDecade)
            stop = WholeGroups(in, out, i, count, DecadeOf512(e));
        else if (WideRoadDecade(e))
            stop = WholeGroups(in, out, i, count, SmallDecadeOf512(e));
        i = stop.at;
        if (i >= count)
            break;
        // A whole group that stopped the run tried e already; the tail did not.
        const bool tried = stop.pending != 0 || stop.ties != 0;
        const auto lanes = static_cast<__mmask8>(tried            ? stop.pending
                                                 : i + 8 <= count ? 0xFF
                                                                  : (1u << (count - i)) - 1);
        unsigned l = stop.ties | (lanes != 0 ? MixedGroup(in + i, out + i, lanes, e, tried) : 0);
        for (; l != 0; l &= l - 1)
            left[leftCount++] = static_cast<std::uint32_t>(i) + static_cast<std::uint32_t>(__builtin_ctz(l));
    }
    decade = e;
    return leftCount;
}

}  // namespace teplo
