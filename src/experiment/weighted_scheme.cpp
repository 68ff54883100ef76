/*
 * Computes one time step with an implicit share: NewWeightedLayer gathers the sources and the two
 * end rows, and WeightedSweep solves the tridiagonal system for the new layer. The sweep keeps its
 * pivots between calls and factors again only when a row's matrix entries or the node count
 * change. Its rhs_ carries the sources in and is overwritten by the solve, so each step calls Fit,
 * then fills Source, then calls Solve. Arithmetic failures travel as exceptions up to
 * NewWeightedLayer, which turns them into kStepFailed, while codes from the evaluated functions
 * are passed back as its result.
 */
#include "experiment/weighted_scheme.h"

#include "engine/errors.h"
#include "experiment/difference_scheme.h"
#include "experiment/experiment.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace teplo {
namespace {

// The value of a row is left out because it belongs to the right-hand side and never enters a
// pivot.
bool SameRow(const EndRow& a, const EndRow& b)
{
    return a.diagonal == b.diagonal && a.offDiagonal == b.offDiagonal;
}

}  // namespace

double StabilityThreshold(double sigma)
{
    // The early return also keeps σ = 0.5 from dividing by zero. Below it, σ = 0.25 gives
    // 1/(2*0.5) = 1.
    if (sigma >= 0.5)
        return std::numeric_limits<double>::infinity();
    return 1 / (2 * (1 - 2 * sigma));
}

EndRow TemperatureRow(double given) { return {1, 0, given}; }

EndRow FluxRow(double q, double h, double k) { return {1, -1, Quotient(Finite(q * h), k)}; }

// With hc = 4, h = 0.5 and q = 20, hh is 2 and the row reads 3u' - u'_inner = 40, which an inner
// value of 20 satisfies with u' = 20. With hc = 0 it reduces to u' = u'_inner.
EndRow ExchangeRow(double q, double hc, double h)
{
    const double hh = Finite(hc * h);
    return {Finite(hh + 1), -1, Finite(q * hh)};
}

EndRow KeptRow(double previous) { return {1, 0, previous}; }

WeightedCoefficients MakeWeightedCoefficients(double aa, double h, double dt, double b, double sigma)
{
    const double diffusion = Quotient(aa, Finite(h * h));
    const double inverseDt = Quotient(1, dt);
    const double offDiagonal = Finite(-sigma * diffusion);
    // For aa = 1, h = 0.5, dt = 0.1, b = 0 and σ = 0.5 the diffusion is 4, so both the explicit
    // part and -offDiagonal are 2 and the diagonal is 10 + 0 + 4 = 14.
    return {inverseDt, Finite((1 - sigma) * diffusion), offDiagonal,
            Finite(Finite(inverseDt + b) - 2 * offDiagonal)};
}

void WeightedSweep::Fit(std::size_t nodes)
{
    if (rhs_.size() == nodes)
        return;
    // SameMatrix compares rows but not the node count, so without this a layer of another size
    // with equal rows would be solved with the zeros assigned below.
    factored_ = false;
    for (std::vector<double>* v : {&upper_, &inverse_, &rhs_})
        v->assign(nodes, 0.0);
}

// Exact equality is enough, since any difference merely costs a new factoring. explicitPart is not
// compared: it acts on the right-hand side alone, which Solve takes from the system it is given.
bool WeightedSweep::SameMatrix(const WeightedSystem& system) const
{
    const WeightedCoefficients& a = system.interior;
    const WeightedCoefficients& b = factoredFor_.interior;
    return factored_ && SameRow(system.left, factoredFor_.left) && SameRow(system.right, factoredFor_.right) &&
           a.offDiagonal == b.offDiagonal && a.diagonal == b.diagonal;
}

// The pivots depend on the matrix alone, which stays from layer to layer while the entries do.
void WeightedSweep::Factor(const WeightedSystem& system)
{
    // Lowered first, because a division below may raise with the arrays half rewritten; the next
    // Solve then factors again instead of using them.
    factored_ = false;
    const std::size_t n = rhs_.size() - 1;
    const double a = system.interior.offDiagonal;
    // The super-diagonal is divided by the pivot itself, not times its inverse, so that a
    // singular matrix meets its zero pivot exactly.
    inverse_[0] = Quotient(1, system.left.diagonal);
    upper_[0] = Quotient(system.left.offDiagonal, system.left.diagonal);
    for (std::size_t i = 1; i < n; ++i) {
        // Eliminates the entry left of the diagonal using the row above. With diagonal 14, a = -2
        // and a given temperature at the left, upper_[0] is 0, the first pivot is 14 and upper_[1]
        // is -1/7, so the second pivot is 14 - 2/7.
        const double pivot = Finite(system.interior.diagonal - a * upper_[i - 1]);
        inverse_[i] = Quotient(1, pivot);
        upper_[i] = Quotient(a, pivot);
    }
    inverse_[n] = Quotient(1, Finite(system.right.diagonal - system.right.offDiagonal * upper_[n - 1]));
    upper_[n] = 0;
    factoredFor_ = system;
    factored_ = true;
}

void WeightedSweep::Solve(std::span<const double> prev, std::span<double> next, const WeightedSystem& system)
{
    if (!SameMatrix(system))
        Factor(system);
    const std::size_t n = rhs_.size() - 1;
    const WeightedCoefficients& k = system.interior;
    // Forward: the right-hand sides swept in place of the sources.
    rhs_[0] = system.left.value * inverse_[0];
    // Must run upwards: rhs_[i] still holds the source while rhs_[i - 1] is already swept. The
    // sources are used up here, so they have to be written again before another Solve, even for
    // the same matrix.
    for (std::size_t i = 1; i < n; ++i)
        rhs_[i] = (InteriorRhs(prev, i, rhs_[i], k) - k.offDiagonal * rhs_[i - 1]) * inverse_[i];
    rhs_[n] = (system.right.value - system.right.offDiagonal * rhs_[n - 1]) * inverse_[n];
    // Back: a value that is not finite anywhere on the way leaves one here.
    next[n] = Finite(rhs_[n]);
    for (std::size_t i = n; i-- > 0;)
        next[i] = Finite(rhs_[i] - upper_[i] * next[i + 1]);
}

double InteriorRhs(std::span<const double> prev, std::size_t i, double f, const WeightedCoefficients& k)
{
    const double second = prev[i - 1] + (prev[i + 1] - 2 * prev[i]);
    return prev[i] * k.inverseDt + k.explicitPart * second + f;
}

double InteriorResidual(std::span<const double> next, std::size_t i, double rhs, const WeightedCoefficients& k)
{
    return k.offDiagonal * next[i - 1] + k.diagonal * next[i] + k.offDiagonal * next[i + 1] - rhs;
}

double EndResidual(const EndRow& row, double end, double inner)
{
    return row.diagonal * end + row.offDiagonal * inner - row.value;
}

// The model's own part: the functions evaluated as the explicit step evaluates them, then the
// system solved. A solve cannot keep half a layer: any failure leaves the previous one whole.
int TExperiment::NewWeightedLayer()
{
    int code = 0;
    try {
        const double time = Finite(t_ + dt_);
        const std::size_t n = uCur_.size() - 1;
        WeightedSystem system{};
        system.interior = MakeWeightedCoefficients(aa_, h_, dt_, b_, sigma_);
        // Has to precede the sources, which are written straight into the storage it sizes. The
        // two end entries need none, as Solve sets them from the end rows.
        sweep_.Fit(uCur_.size());
        EvalGridInBatches(BoundSlot(SlotId::f, time), Grid(), 1, n - 1, [&](std::size_t i, double f, int nodeCode) {
            sweep_.Source(i) = f;
            KeepFirstCode(code, nodeCode);
        });
        system.left = NewEndRow(LeftEnd(), time, code);
        system.right = NewEndRow(RightEnd(), time, code);
        sweep_.Solve(uPrev_, uCur_, system);
    } catch (const std::exception& e) {
        // Solve fills uCur_ from the last node down and may raise partway, so the nodes already
        // written are put back.
        std::copy(uPrev_.begin(), uPrev_.end(), uCur_.begin());
        // A solve has no node of its own to name.
        stepFailure_ = StepFailure{e.what(), std::nullopt, dynamic_cast<const ArithmeticError*>(&e) != nullptr};
        return kStepFailed;
    }
    return code;
}

EndRow TExperiment::NewEndRow(const EndNode& end, double time, int& code)
{
    int endCode = 0;
    EndRow row{};
    switch (end.type) {
    case kTemperatureGiven:
        row = TemperatureRow(Calc(end.temperature, 0, time, endCode));
        break;
    case kFluxGiven:
        row = FluxRow(Calc(end.flux, 0, time, endCode), h_, end.k);
        break;
    case kHeatExchange:
        row = ExchangeRow(Calc(end.flux, 0, time, endCode), end.hc, h_);
        break;
    default:
        // The previous value becomes an equation of the system, so the inner nodes are solved
        // against an end that does not move.
        row = KeptRow(uPrev_[end.node]);
        break;
    }
    KeepFirstCode(code, endCode);
    return row;
}

double TExperiment::RThreshold() const { return StabilityThreshold(sigma_); }

bool TExperiment::SetSigma(double v)
{
    // Written as a negated range test so that NaN is refused as well; a refused value leaves
    // sigma_ unchanged.
    if (!(v >= 0 && v <= 1))
        return false;
    sigma_ = v;
    return true;
}

}  // namespace teplo
