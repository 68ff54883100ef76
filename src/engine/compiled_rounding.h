#pragma once
// RoundTo15 without texts: the same double, bit for bit, and the same failure.
//
// For 2^-26 <= |v| < 2^119 (about 1.5e-8 to 6.6e35) the value is scaled by an exact
// power of ten into [1e14, 1e15]; the integer nearest to the exact product (or
// quotient) is the 15 significant digits, and scaling those back is one correctly
// rounded operation on exact operands, as reading the digits back would be. The
// rounded product hi is below 2^50, so it lies on a grid of its ulp (at most 1/8)
// within half an ulp of the exact value: hi's nearest integer is the exact value's,
// unless hi is itself halfway between two integers; then the sign of hi's exact
// error, taken with fma, decides. Below that range, down to 2^-1000, the powers of
// ten are taken as pairs of doubles (RoundSmall). Exact ties, and values outside
// those ranges, are left to RoundTo15.

#include "engine/numbers.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace teplo {

namespace rounding_detail {

// The tables are plain arrays and the functions always_inline: the files of the vector
// roads, compiled for their own instructions, call them (engine/cpu_road.h).

inline constexpr int kExactPowers = 23;  // 10^0 .. 10^22 are doubles

struct ExactPowers {
    double of[kExactPowers];
};
constexpr ExactPowers MakeExactPowers()
{
    ExactPowers p{};
    p.of[0] = 1;
    for (int i = 1; i < kExactPowers; ++i)
        p.of[i] = p.of[i - 1] * 10;
    return p;
}
inline constexpr ExactPowers kExactPowerTable = MakeExactPowers();
inline constexpr const auto& kPow10 = kExactPowerTable.of;

// floor(log10(2) * b) for the binary exponents b of this range.
[[gnu::always_inline]] constexpr int LowerDecade(int binaryExponent) { return (binaryExponent * 78913) >> 18; }

// The values rounded here: 2^-26 <= |v| < 2^119, so that the scalings of both
// candidate decades, 10^(14 - e0) and 10^(13 - e0), are exact powers.
inline constexpr int kLowBinaryExponent = -26;
inline constexpr int kHighBinaryExponent = 118;
inline constexpr int kLowDecade = LowerDecade(kLowBinaryExponent);
inline constexpr int kHighDecade = LowerDecade(kHighBinaryExponent);
static_assert(14 - kLowDecade < kExactPowers && kHighDecade - 13 < kExactPowers);

// The double nearest to 10^e for e in kLowDecade + 1 .. kHighDecade + 1, each made
// by one correctly rounded operation on exact powers.
struct DecadeBounds {
    double of[kHighDecade - kLowDecade + 1];
};
constexpr DecadeBounds MakeDecadeBounds()
{
    DecadeBounds b{};
    for (int e = kLowDecade + 1; e <= kHighDecade + 1; ++e) {
        double v = 0;
        if (e < 0)
            v = 1 / kPow10[static_cast<std::size_t>(-e)];
        else if (e < kExactPowers)
            v = kPow10[static_cast<std::size_t>(e)];
        else
            v = kPow10[kExactPowers - 1] * kPow10[static_cast<std::size_t>(e - (kExactPowers - 1))];
        b.of[e - kLowDecade - 1] = v;
    }
    return b;
}
inline constexpr DecadeBounds kDecadeBoundTable = MakeDecadeBounds();
inline constexpr const auto& kDecadeBound = kDecadeBoundTable.of;

[[gnu::always_inline]] inline double DecadeBound(int e)
{
    return kDecadeBound[static_cast<std::size_t>(e - kLowDecade - 1)];
}

// Adding and taking away 2^52 rounds a value below 2^52 to an integer, ties to even.
inline constexpr double kIntegerShift = 0x1p52;

// a * 10^k, by a product or a quotient of exact operands.
[[gnu::always_inline]] inline double Scale(double a, int k)
{
    return k >= 0 ? a * kPow10[static_cast<std::size_t>(k)] : a / kPow10[static_cast<std::size_t>(-k)];
}
[[gnu::always_inline]] inline double Unscale(double digits, int k)
{
    return k >= 0 ? digits / kPow10[static_cast<std::size_t>(k)] : digits * kPow10[static_cast<std::size_t>(-k)];
}

// The rounding of a value whose scaled hi is halfway between two integers; false for
// an exact tie, which the text's rounding decides.
bool RoundFromHalfway(double value, int k, double hi, double& rounded);

// The values below that range down to kSmallLowBinaryExponent, whose powers of ten are
// not doubles (compiled_rounding_small.cpp); false for the few it cannot tell.
inline constexpr int kSmallLowBinaryExponent = -1000;
bool RoundSmall(double value, double& rounded);

// What rounds a small value of decade e, kSmallLowDecade <= e <= kLowDecade, into 15
// digits and back, with k = 14 - e: 10^k = 5^k * 2^k, the powers of five as pairs of
// doubles good to about 2^-106.
inline constexpr int kSmallLowDecade = LowerDecade(kSmallLowBinaryExponent);
struct SmallDecade {
    double low, high;             // the doubles nearest 10^e and 10^(e+1)
    double up, down;              // 2^k and 2^-k
    double fiveHi, fiveLo;        // 5^k
    double inverseHi, inverseLo;  // 5^-k
};
// The decade of a small value, 2^-1000 <= a < 1e-7, as its bounds tell.
int SmallDecadeOf(double a);
const SmallDecade& SmallDecadeAt(int e);
// How near to halfway a scaled value may lie and still be told from it: the errors are
// below 2^-50 of a unit, this is far above them.
inline constexpr double kSmallMargin = 0x1p-30;

}  // namespace rounding_detail

// RoundTo15 where it needs no texts; false, leaving `rounded` as it was, where it
// does: exact ties, values below 2^-1000 or from 2^119 on, and the rare small value
// that lies too near halfway. Raises nothing.
[[gnu::always_inline]] inline bool TryRoundTo15Fast(double value, double& rounded)
{
    using namespace rounding_detail;
    const double a = std::fabs(value);
    const int binaryExponent = static_cast<int>(__builtin_bit_cast(std::uint64_t, a) >> 52) - 1023;
    if (binaryExponent < kLowBinaryExponent || binaryExponent > kHighBinaryExponent) {
        if (binaryExponent >= kSmallLowBinaryExponent && binaryExponent < kLowBinaryExponent)
            return RoundSmall(value, rounded);
        if (value != 0)
            return false;
        rounded = 0.0;  // a zero reads back as +0
        return true;
    }

    // The decade e with 10^e <= a < 10^(e+1) is e0 or e0 + 1; both scalings start
    // before the choice is known. Near a power of ten either decade gives the same
    // result.
    const int e0 = LowerDecade(binaryExponent);
    const double inLower = Scale(a, 14 - e0), inUpper = Scale(a, 13 - e0);
    const bool upper = a >= DecadeBound(e0 + 1);
    const int k = upper ? 13 - e0 : 14 - e0;  // a * 10^k lies in [1e14, 1e15]
    const double hi = upper ? inUpper : inLower;

    const double n = (hi + kIntegerShift) - kIntegerShift;
    if (std::fabs(hi - n) == 0.5)
        return RoundFromHalfway(value, k, hi, rounded);
    rounded = std::copysign(Unscale(n, k), value);
    return true;
}

inline double RoundTo15Fast(double value)
{
    double rounded = 0;
    return TryRoundTo15Fast(value, rounded) ? rounded : RoundTo15(value);
}

}  // namespace teplo
