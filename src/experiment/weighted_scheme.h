#pragma once
// The weighted difference scheme (схема с весами) for u_t = aa*u_xx - b*u + f(x,t), σ > 0:
// the new layer u' solves, at the interior nodes,
//   u'_i*(1/dt + b) - σ*(aa/h²)*(u'_{i-1} - 2u'_i + u'_{i+1})
//       = u_i/dt + (1 - σ)*(aa/h²)*(u_{i-1} - 2u_i + u_{i+1}) + f(x_i, t'),
// with one row of the boundary condition at each end, a tridiagonal system solved by the
// sweep (weighted_sweep.h), f and the right-hand sides evaluated on the layer's threads, a
// large layer's blocks swept there too.

#include "experiment/boundary_kinds.h"
#include "experiment/layer_workers.h"
#include "experiment/scheme.h"
#include "experiment/weighted_sweep.h"

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace teplo {

// The scheme of weight σ in (0; 1]. A layer of one interval solves the two rows of its ends.
class WeightedScheme final : public DifferenceScheme {
public:
    explicit WeightedScheme(double sigma) : sigma_(sigma) {}

    double Weight() const override { return sigma_; }
    std::string Name() const override;
    std::string Sentence() const override;
    // 1/(2(1 - 2σ)) for σ < 1/2, +infinity from σ = 1/2 on.
    double StabilityThreshold() const override;
    double AmplificationFactor(double r, double bDt, double phi) const override;
    LayerOutcome NewLayer(const LayerTask& task) override;
    void Reserve(std::size_t nodes) override { sweep_.Fit(nodes); }
    std::uint64_t ArrayBytes(std::size_t nodes) const override { return WeightedSweep::Bytes(nodes); }
    bool SolvesSystem() const override { return true; }
    std::string InteriorFormula(const std::array<std::string, 3>& prev,
                                const std::array<std::string, 3>& next) const override;
    std::optional<double> InteriorResidual(const TExperiment& model, const std::array<double, 3>& prev,
                                           const std::array<double, 3>& next, double f) const override;

private:
    // What a block's sources gave: the first code that is not 0, or the first failure.
    struct BlockRun {
        int code = 0;
        std::optional<Failure> failure;
        std::size_t failedAt = 0;
    };

    // The right-hand sides of the interior rows into task.cur, a split layer's blocks swept as
    // well, on the layer's threads. The first code in node order, or raises the first failure.
    int Sources(const LayerTask& task, const WeightedCoefficients& k, double time);
    BlockRun BlockSources(const LayerTask& task, FunctionSlot& f, std::size_t block, const WeightedCoefficients& k);
    // The blocks' values corrected by the separators', on the threads of the sources.
    void CorrectBlocks(const LayerTask& task);
    EndRow NewEndRow(const LayerTask& task, const EndNode& end, double time, int& code);

    double sigma_;
    WeightedSweep sweep_;
    LayerWorkers workers_;
    int threads_ = 1;             // of the layer being computed
    std::vector<BlockRun> runs_;  // one per block
};

}  // namespace teplo
