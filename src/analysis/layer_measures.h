#pragma once
// What the analysis reads off one layer, u at the nodes x (ascending): its error against the
// exact solution, its value at a point between the nodes, the heat it holds.

#include <cstddef>
#include <span>

namespace teplo {

struct LayerError {
    double max = 0;  // max |u − U| over the nodes
    double at = 0;   // the x of the first node where it is greatest
    double l2 = 0;   // the discrete L2 norm √(h·Σ(u − U)²)
};

// Over the nodes both spans have; a node where u or U is not finite has an infinite error.
LayerError ErrorAgainst(std::span<const double> x, std::span<const double> u, std::span<const double> exact,
                        double h);

// u at x0, linear between the two nodes around it; NaN outside [x.front(), x.back()] and
// without nodes.
double Interpolated(std::span<const double> x, std::span<const double> u, double x0);

// ∫ u dx from the first node to the last by the trapezoid rule; 0 for fewer than two nodes.
double Trapezoid(std::span<const double> x, std::span<const double> u);

}  // namespace teplo
