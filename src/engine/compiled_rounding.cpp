#include "engine/compiled_rounding.h"

namespace teplo::rounding_detail {

double RoundFromHalfway(double value, int k, double hi)
{
    const double a = std::fabs(value);
    // The exact product is hi + error, the exact quotient hi + error / p; fma gives
    // error without rounding, so its sign tells on which side of hi the value lies.
    const double p = kPow10[static_cast<std::size_t>(k >= 0 ? k : -k)];
    const double error = k >= 0 ? std::fma(a, p, -hi) : std::fma(-hi, p, a);
    if (error == 0)
        return RoundTo15(value); // an exact tie: the text's rounding decides
    return std::copysign(Unscale(error > 0 ? hi + 0.5 : hi - 0.5, k), value);
}

} // namespace teplo::rounding_detail
