#include "experiment/scheme.h"

#include "experiment/experiment.h"

#include <cmath>

namespace teplo {

EndNode LeftEnd(const TExperiment& model)
{
    return {model.typeLeft(), SlotId::mu, SlotId::Q0, model.k0(), model.h0(), 0, 1};
}

EndNode RightEnd(const TExperiment& model)
{
    const auto n = static_cast<std::size_t>(model.n());
    return {model.typeRight(), SlotId::nu, SlotId::QL, model.kL(), model.hL(), n, n - 1};
}

EndRow EndRowAt(TExperiment& model, const EndNode& end, const BoundaryKindTraits& kind, double time, int& code)
{
    const SlotId function = kind.function == EndFunction::Temperature ? end.temperature : end.flux;
    const double q = model.BoundSlot(function, time).EvalAt(0, code);
    const double coefficient = kind.coefficient == EndCoefficient::Conductivity ? end.k
                               : kind.coefficient == EndCoefficient::Exchange   ? end.hc
                                                                                : 0;
    return kind.row(q, model.h(), coefficient);
}

double TwoLayerFactor(double r, double sigma, double bDt, double phi)
{
    const double half = std::sin(phi / 2);
    const double s = half * half;
    return (1 - 4 * r * (1 - sigma) * s) / (1 + bDt + 4 * r * sigma * s);
}

}  // namespace teplo
