#pragma once
// The arithmetic of the explicit difference scheme for u_t = aa*u_xx - b*u + f(x,t).
// A division by zero, a result too large for a double or one without a defined value
// raises ArithmeticError.

#include <cmath>

namespace teplo {

// Raises the ArithmeticError of a value that is not finite.
[[noreturn]] void RaiseNotFinite(double v);

// What the interior nodes of a layer share: aa/(h*h), dt and 1/dt + b, each checked
// as it is computed, so that every node's own operations have finite operands and
// nonzero divisors.
struct InteriorCoefficients {
    double diffusion;
    double dt;
    double denominator;
};
InteriorCoefficients MakeInteriorCoefficients(double aa, double h, double dt, double b);

// An interior node of the new layer from its three neighbours on the previous one,
// with the source taken at the new time and the b-term on the new layer. With finite
// coefficients a value that is not finite stays so through every later operation, so
// checking the result finds a failure of any of them.
inline double InteriorNode(double left, double mid, double right, double f, const InteriorCoefficients& k)
{
    const double a = right - 2 * mid;
    const double rhs = (left + a) * k.diffusion + f;
    const double u = (mid / k.dt + rhs) / k.denominator;
    if (!std::isfinite(u))
        RaiseNotFinite(u);
    return u;
}

// An end of the new layer from its inner neighbour on the new layer:
// given heat flux q with conductivity k...
double FluxEnd(double inner, double q, double h, double k);
// ...or heat exchange with a medium of temperature q, coefficient hc.
double ExchangeEnd(double inner, double q, double hc, double h);

} // namespace teplo
