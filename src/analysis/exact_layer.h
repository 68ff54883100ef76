#pragma once
// The exact solution U(x,t) beside a layer of the run: its values at the nodes of the grid at
// the layer's time, as far as they can be had, and why not elsewhere. An evaluation error of U
// is no error of the run: it is said, and the run goes on.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace teplo {

class TExperiment;

// "U не вычисляется: " and the reason.
std::string ExactFailureText(const std::string& reason);

struct ExactLayer {
    // At the nodes i·h, NaN at a node where U has no value; empty when U is not given or has a
    // value at no node.
    std::vector<double> u;
    double atPoint = 0;       // U(x0, t) when asked for and had, else NaN
    std::string failure;      // ExactFailureText of the first code or failure met; empty when none
    std::size_t missing = 0;  // the nodes of u without a value

    bool Had() const { return !u.empty(); }
};

// U at time t at every node of the experiment's grid, and at x0 when given. A code at some
// nodes leaves only those without a value; a failure raised by the evaluation, or a code at
// every node, leaves u empty. Either is said by the code's message or the failure's text.
ExactLayer EvaluateExact(TExperiment& experiment, double t, std::optional<double> x0 = std::nullopt);

// U(x, t) alone; NaN when U is not given or cannot be had there.
double ExactAt(TExperiment& experiment, double x, double t);

}  // namespace teplo
