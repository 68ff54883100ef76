#pragma once
// The explicit scheme (σ = 0): each interior node of the new layer from its three neighbours on
// the previous one (difference_scheme.h), a large layer's interior split among threads, then the
// ends from their inner neighbours on the new layer.

#include "engine/errors.h"
#include "experiment/difference_scheme.h"
#include "experiment/function_slot.h"
#include "experiment/layer_workers.h"
#include "experiment/scheme.h"

#include <optional>
#include <vector>

namespace teplo {

class ExplicitScheme final : public DifferenceScheme {
public:
    double Weight() const override { return 0; }
    std::string Name() const override;
    std::string Sentence() const override { return {}; }
    double StabilityThreshold() const override { return 0.5; }
    double AmplificationFactor(double r, double bDt, double phi) const override;
    LayerOutcome NewLayer(const LayerTask& task) override;
    bool SolvesSystem() const override { return false; }
    std::string InteriorFormula(const std::array<std::string, 3>& prev,
                                const std::array<std::string, 3>& next) const override;
    std::optional<double> InteriorResidual(const TExperiment&, const std::array<double, 3>&,
                                           const std::array<double, 3>&, double) const override
    {
        return std::nullopt;
    }

private:
    // What the interior nodes first .. end - 1 gave with f: the first code that is not 0, or
    // the failure of the first node that failed.
    struct InteriorRun {
        int code = 0;
        std::size_t failedAt = 0;
        std::optional<Failure> failure;
    };

    // The interior of the layer; raises what the nodes share raises.
    InteriorRun NewInterior(const LayerTask& task, double time);
    // Raises nothing.
    InteriorRun NewInteriorNodes(const LayerTask& task, FunctionSlot& f, std::size_t first, std::size_t end,
                                 const InteriorCoefficients& k);
    InteriorRun NewInteriorOnThreads(const LayerTask& task, int threads, FunctionSlot& f, double time,
                                     const InteriorCoefficients& k);
    int NewEnd(const LayerTask& task, const EndNode& end, double time);

    LayerWorkers workers_;
    std::optional<std::size_t> failingNode_;  // of the layer being computed
    std::vector<InteriorRun> runs_;           // what each thread's run gave
    std::size_t interiorKeptFrom_ = 1;        // the interior nodes from it on keep the previous layer
};

}  // namespace teplo
