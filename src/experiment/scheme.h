#pragma once
// A difference scheme for u_t = aa*u_xx - b*u + f(x,t): how it computes a layer from the one
// before, what it is called, when it is stable and how the stencil tells its nodes. The model
// holds the scheme that MakeScheme (scheme_registry.h) chose for its weight σ and asks it for
// every layer; the stability, the stencil and the report ask it too.

#include "engine/errors.h"
#include "experiment/boundary_kinds.h"
#include "experiment/function_slot.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace teplo {

class TExperiment;
enum class SlotId : int;

// What ended a layer with kStepFailed when a failure raised inside it did: its kind and text,
// and the node being computed (none for what the layer's nodes share).
struct StepFailure {
    FailureKind kind;
    std::string text;
    std::optional<std::size_t> node;
};

// A layer to compute: the model gives the problem and its functions, prev is the layer at the
// model's time t, cur receives the layer at t + dt.
struct LayerTask {
    TExperiment& model;
    std::span<const double> prev;
    std::span<double> cur;
    int threads;  // as TExperiment::SetLayerThreads
    std::size_t threadedFromNodes;
};

// The code of the layer, as CalcNewLayer reports it, and what ended it with kStepFailed.
struct LayerOutcome {
    int code = 0;
    std::optional<StepFailure> failure;
};

// One end of the rod on a layer: its kind (none for a value no kind has), the function and the
// coefficient of that end its kind reads, its node and the inner neighbour it leans on.
struct EndNode {
    const BoundaryKindTraits* kind;
    SlotId function;
    double coefficient;
    std::size_t node;
    std::size_t inner;
};
EndNode LeftEnd(const TExperiment& model);
EndNode RightEnd(const TExperiment& model);
// The row of an end of a kind at the new time. code: that of the function's evaluation.
EndRow EndRowAt(TExperiment& model, const EndNode& end, double time, int& code);

class DifferenceScheme {
public:
    virtual ~DifferenceScheme() = default;

    // The weight σ the scheme was made for.
    virtual double Weight() const = 0;
    // "явная (σ = 0)", "Кранка — Николсон (σ = 0,5)"...
    virtual std::string Name() const = 0;
    // The statement's sentence of the scheme, in place of the one it has; empty where the
    // statement names the scheme itself (the explicit one).
    virtual std::string Sentence() const = 0;
    // r*: the scheme is stable while r < r* (taken with b = 0); +infinity when it always is.
    virtual double StabilityThreshold() const = 0;
    // G(φ): the factor of a Fourier mode per layer, bDt = b·Δt.
    virtual double AmplificationFactor(double r, double bDt, double phi) const = 0;

    // The new layer into task.cur. The code: the first non-zero code of the evaluations, or
    // kStepFailed with the failure for any failure raised meanwhile; a node the layer did not
    // compute keeps its value of task.prev.
    virtual LayerOutcome NewLayer(const LayerTask& task) = 0;
    // Takes the memory its layers of `nodes` nodes need, so that no layer allocates it: raises
    // std::bad_alloc, keeping what it had. ArrayBytes: how much that is, beyond the two layers.
    virtual void Reserve(std::size_t nodes) { static_cast<void>(nodes); }
    virtual std::uint64_t ArrayBytes(std::size_t nodes) const
    {
        static_cast<void>(nodes);
        return 0;
    }

    // For the stencil. Whether the new layer solves a system of rows (then the rows are shown,
    // with their residuals)...
    virtual bool SolvesSystem() const = 0;
    // ...the formula of an interior node, prev and next the names of the node and its two
    // neighbours on the previous and on the new layer...
    virtual std::string InteriorFormula(const std::array<std::string, 3>& prev,
                                        const std::array<std::string, 3>& next) const = 0;
    // ...and, for a scheme that solves a system, the residual of the row of an interior node
    // over Δt from the node and its neighbours on both layers and f there; none for one that
    // does not. Raises what the scheme's arithmetic raises.
    virtual std::optional<double> InteriorResidual(const TExperiment& model, const std::array<double, 3>& prev,
                                                   const std::array<double, 3>& next, double f) const = 0;
};

// G(φ) = (1 - 4r(1 - σ)s) / (1 + b·Δt + 4rσs), s = sin²(φ/2): the factor of the two-layer
// scheme of weight σ, the explicit one at σ = 0.
double TwoLayerFactor(double r, double sigma, double bDt, double phi);

}  // namespace teplo
