#include "experiment/scheme.h"

#include "experiment/experiment.h"

#include <cmath>

namespace teplo {

namespace {

// The end of that kind whose functions and coefficients are these.
EndNode EndOf(int type, SlotId temperature, SlotId flux, double k, double hc, std::size_t node, std::size_t inner)
{
    const BoundaryKindTraits* kind = FindBoundaryKind(type);
    if (!kind)
        return {nullptr, temperature, 0, node, inner};
    const double coefficient = kind->coefficient == EndCoefficient::Conductivity ? k
                               : kind->coefficient == EndCoefficient::Exchange   ? hc
                                                                                 : 0;
    return {kind, kind->function == EndFunction::Temperature ? temperature : flux, coefficient, node, inner};
}

}  // namespace

EndNode LeftEnd(const TExperiment& model)
{
    return EndOf(model.typeLeft(), SlotId::mu, SlotId::Q0, model.k0(), model.h0(), 0, 1);
}

EndNode RightEnd(const TExperiment& model)
{
    const auto n = static_cast<std::size_t>(model.n());
    return EndOf(model.typeRight(), SlotId::nu, SlotId::QL, model.kL(), model.hL(), n, n - 1);
}

EndRow EndRowAt(TExperiment& model, const EndNode& end, double time, int& code)
{
    const double q = model.BoundSlot(end.function, time).EvalAt(0, code);
    return end.kind->row(q, model.h(), end.coefficient);
}

double TwoLayerFactor(double r, double sigma, double bDt, double phi)
{
    const double half = std::sin(phi / 2);
    const double s = half * half;
    return (1 - 4 * r * (1 - sigma) * s) / (1 + bDt + 4 * r * sigma * s);
}

}  // namespace teplo
