#pragma once
// The arithmetic of the explicit difference scheme for u_t = aa*u_xx - b*u + f(x,t).
// Each operation is checked where it happens: a division by zero, a result too large
// for a double or one without a defined value raises ArithmeticError.

namespace teplo {

// An interior node of the new layer from its three neighbours on the previous one,
// with the source taken at the new time and the b-term on the new layer.
double InteriorNode(double left, double mid, double right, double f, double aa, double h, double dt, double b);

// An end of the new layer from its inner neighbour on the new layer:
// given heat flux q with conductivity k...
double FluxEnd(double inner, double q, double h, double k);
// ...or heat exchange with a medium of temperature q, coefficient hc.
double ExchangeEnd(double inner, double q, double hc, double h);

} // namespace teplo
