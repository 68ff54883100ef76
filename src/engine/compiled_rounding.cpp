#include "engine/compiled_rounding.h"

namespace teplo::rounding_detail {

namespace {

// The exact value is hi + lo up to far less than 2^-50; nearer than this to a
// halfway point the digits are left to RoundTo15.
constexpr double kTieMargin = 0x1p-32;

} // namespace

double RoundNearHalfway(double value, int k, double hi, double n)
{
    const double a = std::fabs(value);
    double lo = 0;
    if (k >= 0) {
        lo = std::fma(a, kPow10[static_cast<std::size_t>(k)], -hi); // exact
    } else {
        const double p = kPow10[static_cast<std::size_t>(-k)];
        lo = std::fma(-hi, p, a) / p; // the remainder is exact
    }
    const double fraction = (hi - n) + lo;
    if (std::fabs(std::fabs(fraction) - 0.5) < kTieMargin)
        return RoundTo15(value);
    const double digits = n + (fraction > 0.5 ? 1 : 0) - (fraction < -0.5 ? 1 : 0);
    const double rounded = k >= 0 ? digits / kPow10[static_cast<std::size_t>(k)]
                                  : digits * kPow10[static_cast<std::size_t>(-k)];
    return std::copysign(rounded, value);
}

} // namespace teplo::rounding_detail
