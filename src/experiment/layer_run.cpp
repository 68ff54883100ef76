#include "experiment/layer_run.h"

namespace teplo {
namespace {

bool IsLast(const TExperiment& experiment, const LayerStops& stops, std::int64_t layer)
{
    return (stops.lastLayer && layer == *stops.lastLayer) || (stops.until && experiment.t() >= *stops.until);
}

}  // namespace

LayerVerdict::Kind JudgedLayer(const TExperiment& experiment, const GrowthGuard& guard, const LayerStops& stops,
                               std::int64_t layer)
{
    if (stops.guarded && guard.Exceeded(experiment))
        return LayerVerdict::Kind::Grown;
    return IsLast(experiment, stops, layer) ? LayerVerdict::Kind::Reached : LayerVerdict::Kind::Go;
}

LayerRun::LayerRun(TExperiment& experiment, const LayerStops& stops, const std::atomic<bool>* cancel)
    : experiment_(experiment), stops_(stops), cancel_(cancel)
{
}

LayerVerdict LayerRun::Start()
{
    layer_ = 0;
    guard_.Start(experiment_);
    return {IsLast(experiment_, stops_, 0) ? LayerVerdict::Kind::Reached : LayerVerdict::Kind::Go, 0, std::nullopt};
}

LayerVerdict LayerRun::Next()
{
    if (Cancelled())
        return {LayerVerdict::Kind::Cancelled, 0, std::nullopt};
    int code = 0;
    experiment_.NextLayer(code);
    ++layer_;
    if (code != 0)
        return {LayerVerdict::Kind::Failed, code, experiment_.lastStepFailure()};
    return {JudgedLayer(experiment_, guard_, stops_, layer_), 0, std::nullopt};
}

bool LayerRun::Cancelled() const { return cancel_ && cancel_->load(std::memory_order_relaxed); }

}  // namespace teplo
