#pragma once
// The exact solution U(x,t) beside a layer of the run: its values at the nodes of the grid at
// the layer's time, or why they cannot be had. An evaluation error of U is no error of the run:
// it is said, and the run goes on.

#include <optional>
#include <string>
#include <vector>

namespace teplo {

class TExperiment;

// "U не вычисляется: " and the reason.
std::string ExactFailureText(const std::string& reason);

struct ExactLayer {
    std::vector<double> u;  // at the nodes i·h; empty when U is not given or cannot be had
    double atPoint = 0;     // U(x0, t) when asked for and had, else NaN
    std::string failure;    // ExactFailureText of the first code or failure met; empty when none

    bool Had() const { return !u.empty(); }
};

// U at time t at every node of the experiment's grid, and at x0 when given. A code or a failure
// of the evaluation leaves u empty and says the code's message or the failure's text.
ExactLayer EvaluateExact(TExperiment& experiment, double t, std::optional<double> x0 = std::nullopt);

// U(x, t) alone; NaN when U is not given or cannot be had there.
double ExactAt(TExperiment& experiment, double x, double t);

}  // namespace teplo
