#pragma once
// The arithmetic of the explicit difference scheme for u_t = aa*u_xx - b*u + f(x,t).
// A division by zero, a result too large for a double or one without a defined value
// raises ArithmeticError.

#include "engine/cpu_road.h"

#include <cmath>
#include <cstddef>

namespace teplo {

// Raises the ArithmeticError of a value that is not finite.
[[noreturn]] void RaiseNotFinite(double v);
// v itself, or the ArithmeticError of a value that is not finite.
double Finite(double v);
// a / b, or the ArithmeticError of a zero divisor or of a quotient that is not finite.
double Quotient(double a, double b);

// What the interior nodes of a layer share: aa/(h*h), dt and 1/dt + b, each checked
// as it is computed, so that every node's own operations have finite operands and
// nonzero divisors.
struct InteriorCoefficients {
    double diffusion;
    double dt;
    double denominator;
};
InteriorCoefficients MakeInteriorCoefficients(double aa, double h, double dt, double b);

// The interior nodes first .. first + count - 1 of the new layer into cur, each from
// its three neighbours on the previous layer, f[j] the source of node first + j taken
// at the new time, the b-term on the new layer; eight nodes at a time with AVX-512 or
// four with AVX2 where the processor has them, the same doubles. With finite coefficients a value that is
// not finite stays so through every later operation, so checking the result finds a
// failure of any of them. Returns the first node whose value is not finite, or
// first + count; the values from that node on are left in cur, to be restored.
std::size_t InteriorNodes(const double* prev, double* cur, const double* f, std::size_t first, std::size_t count,
                          const InteriorCoefficients& k);
// The same on the road given, which HasRoad must have; for tests and benchmarks.
std::size_t InteriorNodesOn(CpuRoad road, const double* prev, double* cur, const double* f, std::size_t first,
                            std::size_t count, const InteriorCoefficients& k);

} // namespace teplo
