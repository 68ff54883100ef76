#include "experiment/weighted_scheme.h"

#include "base/figure_text.h"

#include "engine/errors.h"
#include "engine/numbers.h"
#include "experiment/difference_scheme.h"
#include "experiment/experiment.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace teplo {
namespace {

// 1/pivot; a zero pivot is a matrix without a unique solution.
double InversePivot(double pivot)
{
    if (pivot == 0)
        throw ArithmeticError(FailureKind::SingularSystem);
    return Finite(1 / pivot);
}

bool SameRow(const EndRow& a, const EndRow& b)
{
    return a.diagonal == b.diagonal && a.offDiagonal == b.offDiagonal;
}

}  // namespace

WeightedCoefficients MakeWeightedCoefficients(double aa, double h, double dt, double b, double sigma)
{
    const double diffusion = Quotient(aa, Finite(h * h));
    const double inverseDt = Quotient(1, dt);
    const double offDiagonal = Finite(-sigma * diffusion);
    return {inverseDt, Finite((1 - sigma) * diffusion), offDiagonal,
            Finite(Finite(inverseDt + b) - 2 * offDiagonal)};
}

void WeightedSweep::Fit(std::size_t nodes)
{
    if (rhs_.size() == nodes)
        return;
    factored_ = false;
    for (std::vector<double>* v : {&upper_, &inverse_, &rhs_})
        v->assign(nodes, 0.0);
}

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
    factored_ = false;
    const std::size_t n = rhs_.size() - 1;
    const double a = system.interior.offDiagonal;
    // The super-diagonal is divided by the pivot itself, not times its inverse, so that a
    // singular matrix meets its zero pivot exactly.
    inverse_[0] = InversePivot(system.left.diagonal);
    upper_[0] = Quotient(system.left.offDiagonal, system.left.diagonal);
    for (std::size_t i = 1; i < n; ++i) {
        const double pivot = Finite(system.interior.diagonal - a * upper_[i - 1]);
        inverse_[i] = InversePivot(pivot);
        upper_[i] = Quotient(a, pivot);
    }
    inverse_[n] = InversePivot(Finite(system.right.diagonal - system.right.offDiagonal * upper_[n - 1]));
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

std::string WeightedScheme::Name() const
{
    const std::string weight = "(σ = " + RealForm(sigma_) + ")";
    if (sigma_ == 0.5)
        return "Кранка — Николсон " + weight;
    if (sigma_ == 1)
        return "неявная " + weight;
    return "с весами " + weight;
}

std::string WeightedScheme::Sentence() const
{
    std::string name = "с весами σ = " + RealForm(sigma_);
    if (sigma_ == 0.5)
        name += " (Кранка — Николсон)";
    else if (sigma_ == 1)
        name += " (неявной)";
    const double threshold = StabilityThreshold();
    const std::string stable = std::isinf(threshold) ? "при любом r" : "при r = a²·Δt/h² < " + FigureText(threshold, DecimalSeparator());
    return "Решение находится по схеме " + name + ", устойчивой " + stable + ".";
}

double WeightedScheme::StabilityThreshold() const
{
    if (sigma_ >= 0.5)
        return std::numeric_limits<double>::infinity();
    return 1 / (2 * (1 - 2 * sigma_));
}

double WeightedScheme::AmplificationFactor(double r, double bDt, double phi) const
{
    return TwoLayerFactor(r, sigma_, bDt, phi);
}

const DifferenceScheme& WeightedScheme::LayerScheme(std::size_t nodes) const
{
    return nodes > 2 ? static_cast<const DifferenceScheme&>(*this) : ends_;
}

std::string WeightedScheme::InteriorFormula(const std::array<std::string, 3>& prev,
                                            const std::array<std::string, 3>& next) const
{
    const std::string second = prev[0] + " − 2·" + prev[1] + " + " + prev[2];
    return "−σr·" + next[0] + " + (1 + b·Δt + 2σr)·" + next[1] + " − σr·" + next[2] + " = " + prev[1] +
           " + (1 − σ)·r·(" + second + ") + Δt·f";
}

std::optional<double> WeightedScheme::InteriorResidual(const TExperiment& model, const std::array<double, 3>& prev,
                                                       const std::array<double, 3>& next, double f) const
{
    // The row as solved, over Δt: the form shown.
    const WeightedCoefficients k = MakeWeightedCoefficients(model.aa(), model.h(), model.dt(), model.b(), sigma_);
    return teplo::InteriorResidual(next, 1, InteriorRhs(prev, 1, f, k), k) * model.dt();
}

// The functions evaluated as the explicit layer evaluates them, then the system solved. A solve
// cannot keep half a layer: any failure leaves the previous one whole.
LayerOutcome WeightedScheme::NewLayer(const LayerTask& task)
{
    if (task.cur.size() < 3)
        return ends_.NewLayer(task);
    LayerOutcome outcome;
    int& code = outcome.code;
    TExperiment& model = task.model;
    try {
        const double time = Finite(model.t() + model.dt());
        const std::size_t n = task.cur.size() - 1;
        WeightedSystem system{};
        system.interior = MakeWeightedCoefficients(model.aa(), model.h(), model.dt(), model.b(), sigma_);
        sweep_.Fit(task.cur.size());
        const NodeGrid grid{model.h(), task.cur.size()};
        EvalGridInBatches(model.BoundSlot(SlotId::f, time), grid, 1, n - 1, [&](std::size_t i, double f, int nodeCode) {
            sweep_.Source(i) = f;
            KeepFirstCode(code, nodeCode);
        });
        system.left = NewEndRow(task, LeftEnd(model), time, code);
        system.right = NewEndRow(task, RightEnd(model), time, code);
        sweep_.Solve(task.prev, task.cur, system);
    } catch (const std::exception& e) {
        std::copy(task.prev.begin(), task.prev.end(), task.cur.begin());
        // A solve has no node of its own to name.
        Failure failure = FailureOf(e);
        outcome.failure = StepFailure{failure.kind, std::move(failure.text), std::nullopt};
        outcome.code = kStepFailed;
    }
    return outcome;
}

EndRow WeightedScheme::NewEndRow(const LayerTask& task, const EndNode& end, double time, int& code)
{
    if (!end.kind)
        return KeptRow(task.prev[end.node]);
    int endCode = 0;
    const EndRow row = EndRowAt(task.model, end, time, endCode);
    KeepFirstCode(code, endCode);
    return row;
}

}  // namespace teplo
