#pragma once
// One run of layers, as the demonstration's tick, teplo-run and the convergence study step them:
// a layer at a time through the experiment's NextLayer, each judged by the run's stop rules (the
// layer or the time it ends at, the growth guard of an unstable run allowed) after a cancel flag
// that its caller owns (a worker's, or set by SIGINT and SIGTERM) is read.

#include "experiment/experiment.h"
#include "experiment/growth_guard.h"

#include <atomic>
#include <cstdint>
#include <optional>

namespace teplo {

// What ends a run besides a failure and the cancel flag; none of them set, it never ends.
struct LayerStops {
    // The layer numbered so is the last: --steps N, a study level's m, the demonstration's m in
    // the mode "Задать T и разбиение m" with «Остановить при t = T». A run taken on past it is not
    // stopped again (the demonstration resumed after its pause at T).
    std::optional<std::int64_t> lastLayer;
    // The first layer whose t, summed as the model sums it, is at least this one is the last.
    std::optional<double> until;
    // The growth guard watches the run (an unstable one the student allowed, RunGuarded).
    bool guarded = false;
};

struct LayerVerdict {
    enum class Kind {
        Go,         // the run goes on
        Reached,    // the layer is the last of lastLayer or until
        Grown,      // the layer grew past the growth guard
        Failed,     // the step gave a code: the layer counts, its values are what the step left
        Cancelled,  // the flag was set: no layer computed
    };
    Kind kind = Kind::Go;
    // The step's evaluation code, not 0 only when Failed.
    int code = 0;
    // What the model said of the failure raised inside the step, when one was (code kStepFailed).
    std::optional<TExperiment::StepFailure> failure;

    bool Goes() const { return kind == Kind::Go; }
};

// The rules on the experiment's current layer, numbered `layer`: the growth first, then the end.
LayerVerdict::Kind JudgedLayer(const TExperiment& experiment, const GrowthGuard& guard, const LayerStops& stops,
                               std::int64_t layer);

class LayerRun {
public:
    // The experiment and the flag (none: never cancelled) must outlive the run.
    explicit LayerRun(TExperiment& experiment, const LayerStops& stops = {}, const std::atomic<bool>* cancel = nullptr);

    // The rules of the layers from the next on.
    void SetStops(const LayerStops& stops) { stops_ = stops; }

    // The experiment's current layer is its initial one (after InitLayers): it becomes layer 0
    // and the guard's measure. Reached when it is already the last (--steps 0, --until 0),
    // else Go; the guard does not judge it.
    LayerVerdict Start();

    // The cancel flag read, then one layer computed and judged.
    LayerVerdict Next();

    // The number of the experiment's current layer: 0 the initial one, one more with every step.
    std::int64_t layer() const { return layer_; }
    // The cancel flag as it stands now, for a caller that has done a layer's work after it.
    bool Cancelled() const;

private:
    TExperiment& experiment_;
    LayerStops stops_;
    const std::atomic<bool>* cancel_;
    GrowthGuard guard_;
    std::int64_t layer_ = 0;
};

}  // namespace teplo
