#pragma once
// What the analysis reads off one layer, u at the nodes x (ascending): its error against the
// exact solution, its value at a point between the nodes, the heat it holds.

#include <cstddef>
#include <span>

namespace teplo {

struct LayerError {
    double max = 0;  // max |u − U| over the nodes
    double at = 0;   // the x of the first node where it is greatest
    // The discrete L2 norm with the trapezoid's weights, √(Σ wᵢ(u − U)²), wᵢ = h inside and h/2
    // at the two ends of the grid.
    double l2 = 0;
    std::size_t leftOut = 0;  // the nodes where U has no value (NaN), left out of both
};

// The error summed node by node, so that a layer is measured where it lies without a copy.
class LayerErrorSum {
public:
    // The grid's h and its number of nodes, for the weights of its ends.
    LayerErrorSum(double h, std::size_t nodes) : h_(h), last_(nodes == 0 ? 0 : nodes - 1) {}

    // Node i at x: a node where U is NaN is left out; one where u is not finite, or U infinite,
    // has an infinite error.
    void Add(std::size_t i, double x, double u, double exact);
    LayerError Result() const;

private:
    double h_;
    std::size_t last_;
    LayerError error_;
    double squares_ = 0;
    bool any_ = false;
};

// Over the nodes the three spans have, the grid's ends at their first and last.
LayerError ErrorAgainst(std::span<const double> x, std::span<const double> u, std::span<const double> exact, double h);

// u at x0, linear between the two nodes around it; NaN outside [x.front(), x.back()] and
// without nodes.
double Interpolated(std::span<const double> x, std::span<const double> u, double x0);

// ∫ u dx from the first node to the last by the trapezoid rule; 0 for fewer than two nodes.
double Trapezoid(std::span<const double> x, std::span<const double> u);

}  // namespace teplo
