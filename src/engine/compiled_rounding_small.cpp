// RoundTo15 without texts for the small values, 2^-1000 <= |v| < 2^-26, where the
// powers of ten that scale a value into 15 digits and back are no longer doubles.
//
// 10^k = 5^k * 2^k: the powers of two scale exactly, and 5^k and 5^-k are taken as
// pairs hi + lo, good to about 2^-106. The scaled value is then known to far better
// than 1e-15 of a unit, the digits are its nearest integer, and the value they read
// back as is the double nearest to digits * 5^-k, known as well. No such product is an
// exact tie (5^22 already exceeds the 15 digits), but one may lie nearer to halfway
// than the pairs can tell; those, one in about 2^29, are left to the text.

#include "engine/compiled_rounding.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace teplo::rounding_detail {

namespace {

// The decades met, e = kSmallLowDecade .. kLowDecade, each scaled by 10^k with k = 14 - e.
constexpr int kSmallFirstPower = 14 - kLowDecade;
constexpr int kSmallLastPower = 14 - kSmallLowDecade;
static_assert(kSmallFirstPower == 22 && kSmallLastPower == 316);

struct DoubleDouble {
    double hi, lo;
};

// m * 2^e with m's top bit, bit 127, set.
struct Wide {
    unsigned __int128 m;
    int e;
};

constexpr double Pow2(int e)
{
    double r = 1, b = e > 0 ? 2.0 : 0.5;
    for (int n = e > 0 ? e : -e; n != 0;) {
        if (n & 1)
            r *= b;
        n >>= 1;
        if (n != 0)
            b *= b;
    }
    return r;
}

constexpr Wide Times5(Wide w)
{
    // 5m has 130 or 131 bits; its top 128 are kept.
    const auto lo = static_cast<std::uint64_t>(w.m), hi = static_cast<std::uint64_t>(w.m >> 64);
    const unsigned __int128 low = static_cast<unsigned __int128>(lo) * 5;
    const unsigned __int128 high = static_cast<unsigned __int128>(hi) * 5 + (low >> 64);
    const int shift = (high >> 66) != 0 ? 3 : 2;
    const unsigned __int128 m = (high << (64 - shift)) | (static_cast<std::uint64_t>(low) >> shift);
    return {m, w.e + shift};
}

constexpr Wide Over5(Wide w)
{
    // m / 5 has 125 or 126 bits; the remainder gives the bits shifted in.
    const unsigned __int128 q = w.m / 5, r = w.m % 5;
    const int shift = (q >> 125) != 0 ? 2 : 3;
    return {(q << shift) | ((r << shift) / 5), w.e - shift};
}

constexpr DoubleDouble ToDoubleDouble(Wide w)
{
    // The top 53 bits, and the 53 below them.
    const auto top = static_cast<std::uint64_t>(w.m >> 75);
    const auto next = static_cast<std::uint64_t>(w.m >> 22) & ((std::uint64_t{1} << 53) - 1);
    return {static_cast<double>(top) * Pow2(w.e + 75), static_cast<double>(next) * Pow2(w.e + 22)};
}

constexpr std::array<SmallDecade, kLowDecade - kSmallLowDecade + 1> MakeSmallDecades()
{
    std::array<SmallDecade, kLowDecade - kSmallLowDecade + 1> table{};
    const auto at = [&table](int e) -> SmallDecade& { return table[static_cast<std::size_t>(e - kSmallLowDecade)]; };
    const unsigned __int128 one = static_cast<unsigned __int128>(1) << 127;
    Wide five{one, -127}, inverse{one, -127};
    for (int k = 1; k <= kSmallLastPower; ++k) {
        five = Times5(five);
        inverse = Over5(inverse);
        // 10^-k = 5^-k * 2^-k: the bound between decades -k - 1 and -k.
        const DoubleDouble d = ToDoubleDouble(inverse);
        if (-k >= kSmallLowDecade && -k <= kLowDecade)
            at(-k).low = (d.hi + d.lo) * Pow2(-k);
        if (k >= kSmallFirstPower) {
            SmallDecade& decade = at(14 - k);
            const DoubleDouble f = ToDoubleDouble(five);
            decade.up = Pow2(k);
            decade.down = Pow2(-k);
            decade.fiveHi = f.hi;
            decade.fiveLo = f.lo;
            decade.inverseHi = d.hi;
            decade.inverseLo = d.lo;
        }
    }
    for (int e = kSmallLowDecade; e < kLowDecade; ++e)
        at(e).high = at(e + 1).low;
    at(kLowDecade).high = kDecadeBound[0];  // 10^(kLowDecade + 1)
    return table;
}

constexpr auto kSmallDecades = MakeSmallDecades();

// The distance from r > 0 to the next double above it, or below it.
double GapAbove(double r) { return std::bit_cast<double>(std::bit_cast<std::uint64_t>(r) + 1) - r; }
double GapBelow(double r) { return r - std::bit_cast<double>(std::bit_cast<std::uint64_t>(r) - 1); }

}  // namespace

int SmallDecadeOf(double a)
{
    const int binaryExponent = static_cast<int>(std::bit_cast<std::uint64_t>(a) >> 52) - 1023;
    const int e0 = LowerDecade(binaryExponent);
    return e0 < kLowDecade && a >= SmallDecadeAt(e0 + 1).low ? e0 + 1 : e0;
}

const SmallDecade& SmallDecadeAt(int e) { return kSmallDecades[static_cast<std::size_t>(e - kSmallLowDecade)]; }

bool RoundSmall(double value, double& rounded)
{
    const double a = std::fabs(value);
    const SmallDecade& d = SmallDecadeAt(SmallDecadeOf(a));  // a * 10^k lies in [1e14, 1e15], near enough

    // The digits: the integer nearest to a * 2^k * 5^k = hi + error + lo.
    const double scaled = a * d.up;
    const double hi = scaled * d.fiveHi;
    const double error = std::fma(scaled, d.fiveHi, -hi);
    const double lo = scaled * d.fiveLo;
    const double n = (hi + kIntegerShift) - kIntegerShift;
    const double past = (hi - n) + (error + lo);
    double digits = n;
    if (std::fabs(past) < 0.5 - kSmallMargin)
        digits = n;
    else if (past > 0.5 + kSmallMargin && past < 1.5 - kSmallMargin)
        digits = n + 1;
    else if (past < -0.5 - kSmallMargin && past > -1.5 + kSmallMargin)
        digits = n - 1;
    else
        return false;
    if (!(digits >= 1e14 && digits <= 1e15))
        return false;

    // Read back: the double nearest to digits * 5^-k = p + rest, then scaled by 2^-k.
    const double p = digits * d.inverseHi;
    const double rest = std::fma(digits, d.inverseHi, -p) + digits * d.inverseLo;
    const double r = p + rest;
    const double beyond = (p - r) + rest;  // the exact product's distance from r
    const double gap = beyond >= 0 ? GapAbove(r) : GapBelow(r);
    if (!(std::fabs(beyond) < gap * (0.5 - kSmallMargin)))
        return false;
    rounded = std::copysign(r * d.down, value);
    return true;
}

}  // namespace teplo::rounding_detail
