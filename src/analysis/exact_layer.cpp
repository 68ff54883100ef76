#include "analysis/exact_layer.h"

#include "experiment/experiment.h"
#include "form/validation.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace teplo {
namespace {

// The code's message, or why a code without one is no value.
std::string CodeReason(int code) { return CodeMessage(code).value_or("код вычисления " + std::to_string(code)); }

}  // namespace

std::string ExactFailureText(const std::string& reason) { return "U не вычисляется: " + reason; }

ExactLayer EvaluateExact(TExperiment& experiment, double t, std::optional<double> x0)
{
    ExactLayer exact;
    exact.atPoint = std::nan("");
    if (!experiment.HasExact())
        return exact;
    std::vector<double> values(static_cast<std::size_t>(experiment.GetCount()));
    try {
        if (const int code = experiment.CalcExactNodes(t, values)) {
            exact.failure = ExactFailureText(CodeReason(code));
            exact.missing = static_cast<std::size_t>(
                std::count_if(values.begin(), values.end(), [](double value) { return std::isnan(value); }));
        }
        if (x0) {
            int code = 0;
            const double atPoint = experiment.CalcU(*x0, t, code);
            if (code == 0)
                exact.atPoint = atPoint;
            else if (exact.failure.empty())
                exact.failure = ExactFailureText(CodeReason(code));
        }
    } catch (const std::exception& e) {
        exact.failure = ExactFailureText(e.what());
        exact.missing = 0;
        return exact;
    }
    if (exact.missing < values.size())
        exact.u = std::move(values);
    else
        exact.missing = 0;
    return exact;
}

double ExactAt(TExperiment& experiment, double x, double t)
{
    if (!experiment.HasExact())
        return std::nan("");
    // Codes and exceptions both end as NaN here; the reason is dropped.
    try {
        int code = 0;
        const double value = experiment.CalcU(x, t, code);
        return code == 0 ? value : std::nan("");
    } catch (const std::exception&) {
        return std::nan("");
    }
}

}  // namespace teplo
