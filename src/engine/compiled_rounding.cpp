#include "engine/compiled_rounding.h"

namespace teplo::rounding_detail {

bool RoundFromHalfway(double value, int k, double hi, double& rounded)
{
    const double a = std::fabs(value);
    // The exact product is hi + error, the exact quotient hi + error / p; fma gives
    // error without rounding, so its sign tells on which side of hi the value lies.
    const double p = kPow10[static_cast<std::size_t>(k >= 0 ? k : -k)];
    const double error = k >= 0 ? std::fma(a, p, -hi) : std::fma(-hi, p, a);
    if (error == 0)
        return false;
    rounded = std::copysign(Unscale(error > 0 ? hi + 0.5 : hi - 0.5, k), value);
    return true;
}

}  // namespace teplo::rounding_detail
