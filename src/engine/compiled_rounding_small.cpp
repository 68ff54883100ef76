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
constexpr int kSmallLowDecade = LowerDecade(kSmallLowBinaryExponent);
constexpr int kSmallFirstPower = 14 - kLowDecade;
constexpr int kSmallLastPower = 14 - kSmallLowDecade;
static_assert(kSmallFirstPower == 22 && kSmallLastPower == 316);
constexpr std::size_t kSmallPowers = kSmallLastPower - kSmallFirstPower + 1;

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

// The bounds between those decades: the double nearest 10^-m for m = kFirstDecadeBound
// .. kLastDecadeBound.
constexpr int kFirstDecadeBound = -kLowDecade;
constexpr int kLastDecadeBound = -(kSmallLowDecade + 1);
static_assert(kFirstDecadeBound == 8 && kLastDecadeBound == 301);

struct Powers {
    std::array<DoubleDouble, kSmallPowers> five, inverse; // 5^k and 5^-k from k = kSmallFirstPower on
    std::array<double, kLastDecadeBound - kFirstDecadeBound + 1> decadeBound; // 10^-m from m = 8 on
};

constexpr Powers MakePowers()
{
    Powers p{};
    const unsigned __int128 one = static_cast<unsigned __int128>(1) << 127;
    Wide five{one, -127}, inverse{one, -127};
    for (int k = 1; k <= kSmallLastPower; ++k) {
        five = Times5(five);
        inverse = Over5(inverse);
        if (k >= kFirstDecadeBound && k <= kLastDecadeBound) {
            const DoubleDouble d = ToDoubleDouble(inverse);
            p.decadeBound[static_cast<std::size_t>(k - kFirstDecadeBound)] = (d.hi + d.lo) * Pow2(-k);
        }
        if (k >= kSmallFirstPower) {
            p.five[static_cast<std::size_t>(k - kSmallFirstPower)] = ToDoubleDouble(five);
            p.inverse[static_cast<std::size_t>(k - kSmallFirstPower)] = ToDoubleDouble(inverse);
        }
    }
    return p;
}

constexpr Powers kPowers = MakePowers();

// 2^k for a k well inside the exponents of normal doubles.
double TwoTo(int k)
{
    return std::bit_cast<double>(static_cast<std::uint64_t>(1023 + k) << 52);
}

// The distance from r > 0 to the next double above it, or below it.
double GapAbove(double r)
{
    return std::bit_cast<double>(std::bit_cast<std::uint64_t>(r) + 1) - r;
}
double GapBelow(double r)
{
    return r - std::bit_cast<double>(std::bit_cast<std::uint64_t>(r) - 1);
}

// How near to halfway a value may lie and still be told from it: errors are below
// 2^-50 of the unit, this is far above them.
constexpr double kMargin = 0x1p-30;

} // namespace

bool RoundSmall(double value, double& rounded)
{
    const double a = std::fabs(value);
    const int binaryExponent = static_cast<int>(std::bit_cast<std::uint64_t>(a) >> 52) - 1023;
    const int e0 = LowerDecade(binaryExponent);
    const bool upper = a >= kPowers.decadeBound[static_cast<std::size_t>(-(e0 + 1) - kFirstDecadeBound)];
    const int k = upper ? 13 - e0 : 14 - e0; // a * 10^k lies in [1e14, 1e15], near enough
    const auto i = static_cast<std::size_t>(k - kSmallFirstPower);

    // The digits: the integer nearest to a * 2^k * 5^k = hi + error + lo.
    const DoubleDouble& five = kPowers.five[i];
    const double scaled = a * TwoTo(k);
    const double hi = scaled * five.hi;
    const double error = std::fma(scaled, five.hi, -hi);
    const double lo = scaled * five.lo;
    const double n = (hi + kIntegerShift) - kIntegerShift;
    const double past = (hi - n) + (error + lo);
    double digits = n;
    if (std::fabs(past) < 0.5 - kMargin)
        digits = n;
    else if (past > 0.5 + kMargin && past < 1.5 - kMargin)
        digits = n + 1;
    else if (past < -0.5 - kMargin && past > -1.5 + kMargin)
        digits = n - 1;
    else
        return false;
    if (!(digits >= 1e14 && digits <= 1e15))
        return false;

    // Read back: the double nearest to digits * 5^-k = p + rest, then scaled by 2^-k.
    const DoubleDouble& inverse = kPowers.inverse[i];
    const double p = digits * inverse.hi;
    const double rest = std::fma(digits, inverse.hi, -p) + digits * inverse.lo;
    const double r = p + rest;
    const double beyond = (p - r) + rest; // the exact product's distance from r
    const double gap = beyond >= 0 ? GapAbove(r) : GapBelow(r);
    if (!(std::fabs(beyond) < gap * (0.5 - kMargin)))
        return false;
    rounded = std::copysign(r * TwoTo(-k), value);
    return true;
}

} // namespace teplo::rounding_detail
