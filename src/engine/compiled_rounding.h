#pragma once
// RoundTo15 without texts: the same double, bit for bit, and the same failure.
//
// For 1e-8 <= |v| < 1e37 the value is scaled by an exact power of ten into
// [1e14, 1e15]; the integer nearest to the exact product (or quotient) is the 15
// significant digits, and scaling those back is one correctly rounded operation on
// exact operands, as reading the digits would be. The rounded product hi is off by
// at most half its ulp (2^-4 there), so its nearest integer is the nearest of the
// exact value unless hi lies that near a halfway point; then the exact error of hi,
// taken with fma, decides, and where even that is too close to call (exact ties
// included), and outside that range, RoundTo15 decides.

#include "engine/numbers.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace teplo {

namespace rounding_detail {

inline constexpr int kExactPowers = 23; // 10^0 .. 10^22 are doubles
inline constexpr int kLowDecade = -8;   // 14 - decade must stay within them
inline constexpr int kHighDecade = 36;

constexpr std::array<double, kExactPowers> MakeExactPowers()
{
    std::array<double, kExactPowers> p{};
    p[0] = 1;
    for (int i = 1; i < kExactPowers; ++i)
        p[static_cast<std::size_t>(i)] = p[static_cast<std::size_t>(i - 1)] * 10;
    return p;
}
inline constexpr std::array<double, kExactPowers> kPow10 = MakeExactPowers();

// The double nearest to 10^e for e in kLowDecade .. kHighDecade + 1, each made by one
// correctly rounded operation on exact powers.
constexpr std::array<double, kHighDecade - kLowDecade + 2> MakeDecadeBounds()
{
    std::array<double, kHighDecade - kLowDecade + 2> b{};
    for (int e = kLowDecade; e <= kHighDecade + 1; ++e) {
        double v = 0;
        if (e < 0)
            v = 1 / kPow10[static_cast<std::size_t>(-e)];
        else if (e < kExactPowers)
            v = kPow10[static_cast<std::size_t>(e)];
        else
            v = kPow10[kExactPowers - 1] * kPow10[static_cast<std::size_t>(e - (kExactPowers - 1))];
        b[static_cast<std::size_t>(e - kLowDecade)] = v;
    }
    return b;
}
inline constexpr auto kDecadeBound = MakeDecadeBounds();

inline double DecadeBound(int e) { return kDecadeBound[static_cast<std::size_t>(e - kLowDecade)]; }

// How far the rounded hi may lie from the exact value (half its ulp at most).
inline constexpr double kProductError = 0x1p-4;
// Adding and taking away 2^52 rounds a value below 2^52 to an integer, ties to even.
inline constexpr double kIntegerShift = 0x1p52;

// The digits of a value whose scaled hi lies near a halfway point; n is hi's nearest integer.
double RoundNearHalfway(double value, int k, double hi, double n);

} // namespace rounding_detail

inline double RoundTo15Fast(double value)
{
    using namespace rounding_detail;
    const double a = std::fabs(value);
    if (!(a >= DecadeBound(kLowDecade) && a < DecadeBound(kHighDecade + 1)))
        return value == 0 ? 0.0 : RoundTo15(value); // a zero reads back as +0

    // The decade e with 10^e <= a < 10^(e+1); floor(log10(2) * binary exponent) is
    // e or one less. Near a power of ten either neighbour gives the same result.
    const int binaryExponent = static_cast<int>((std::bit_cast<std::uint64_t>(a) >> 52) & 0x7ff) - 1023;
    int e = (binaryExponent * 78913) >> 18;
    e += a >= DecadeBound(e + 1) ? 1 : 0;

    const int k = 14 - e; // a * 10^k lies in [1e14, 1e15]
    const double hi = k >= 0 ? a * kPow10[static_cast<std::size_t>(k)] : a / kPow10[static_cast<std::size_t>(-k)];
    const double n = (hi + kIntegerShift) - kIntegerShift;
    if (std::fabs(std::fabs(hi - n) - 0.5) <= kProductError)
        return RoundNearHalfway(value, k, hi, n);
    const double rounded = k >= 0 ? n / kPow10[static_cast<std::size_t>(k)] : n * kPow10[static_cast<std::size_t>(-k)];
    return std::copysign(rounded, value);
}

} // namespace teplo
