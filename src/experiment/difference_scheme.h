#pragma once
// The arithmetic of the explicit difference scheme for u_t = aa*u_xx - b*u + f(x,t).
// A division by zero, a result too large for a double or one without a defined value
// raises ArithmeticError.

#include "experiment/interior_nodes.h"

#include <cmath>
#include <cstddef>

namespace teplo {

// Raises the ArithmeticError of a value that is not finite.
[[noreturn]] void RaiseNotFinite(double v);
// v itself, or the ArithmeticError of a value that is not finite.
double Finite(double v);
// a / b, or the ArithmeticError of a zero divisor or of a quotient that is not finite.
double Quotient(double a, double b);

// The coefficients of the interior nodes of a layer, each checked as it is computed.
InteriorCoefficients MakeInteriorCoefficients(double aa, double h, double dt, double b);

}  // namespace teplo
