#pragma once
// The weighted difference scheme (схема с весами) for u_t = aa*u_xx - b*u + f(x,t), σ > 0:
// the new layer u' solves, at the interior nodes,
//   u'_i*(1/dt + b) - σ*(aa/h²)*(u'_{i-1} - 2u'_i + u'_{i+1})
//       = u_i/dt + (1 - σ)*(aa/h²)*(u_{i-1} - 2u_i + u_{i+1}) + f(x_i, t'),
// with one row of the boundary condition at each end, a tridiagonal system solved by the
// sweep (Thomas) in O(n). A division by zero, a zero pivot or a value that is not finite
// raises ArithmeticError.

#include "experiment/boundary_kinds.h"
#include "experiment/explicit_scheme.h"
#include "experiment/scheme.h"

#include <cstddef>
#include <span>
#include <vector>

namespace teplo {

// What the interior rows share, each checked as it is computed.
struct WeightedCoefficients {
    double inverseDt;     // 1/dt
    double explicitPart;  // (1 - σ)*aa/h²
    double offDiagonal;   // -σ*aa/h²
    double diagonal;      // 1/dt + b + 2σ*aa/h²
};
WeightedCoefficients MakeWeightedCoefficients(double aa, double h, double dt, double b, double sigma);

// The rows of the system of a layer of n + 1 nodes, n >= 2: the two ends and the interior.
struct WeightedSystem {
    EndRow left;
    EndRow right;
    WeightedCoefficients interior;
};

// The sweep and its scratch, kept beside the layers: it allocates only when the number of
// nodes changes, and factors the matrix anew only when its rows change.
class WeightedSweep {
public:
    // Room for the sources of a layer of `nodes` nodes; Source(i) is f at interior node i.
    void Fit(std::size_t nodes);
    double& Source(std::size_t i) { return rhs_[i]; }

    // The new layer into next from prev and the sources; next's values are unspecified when
    // it raises.
    void Solve(std::span<const double> prev, std::span<double> next, const WeightedSystem& system);

private:
    void Factor(const WeightedSystem& system);
    bool SameMatrix(const WeightedSystem& system) const;

    std::vector<double> upper_;    // the super-diagonal divided by the pivot
    std::vector<double> inverse_;  // one over each pivot
    std::vector<double> rhs_;      // the sources, then the swept right-hand sides
    bool factored_ = false;
    WeightedSystem factoredFor_{};
};

// The right-hand side of interior row i from the previous layer and the source there.
double InteriorRhs(std::span<const double> prev, std::size_t i, double f, const WeightedCoefficients& k);
// The residual of interior row i for the new layer next (the left side less the right one); that
// of an end row is EndResidual (boundary_kinds.h).
double InteriorResidual(std::span<const double> next, std::size_t i, double rhs, const WeightedCoefficients& k);

// The scheme of weight σ in (0; 1]. A layer without interior nodes has no system to solve: the
// explicit scheme computes its ends.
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
    const DifferenceScheme& LayerScheme(std::size_t nodes) const override;
    bool SolvesSystem() const override { return true; }
    std::string InteriorFormula(const std::array<std::string, 3>& prev,
                                const std::array<std::string, 3>& next) const override;
    std::optional<double> InteriorResidual(const TExperiment& model, const std::array<double, 3>& prev,
                                           const std::array<double, 3>& next, double f) const override;

private:
    EndRow NewEndRow(const LayerTask& task, const EndNode& end, double time, int& code);

    double sigma_;
    WeightedSweep sweep_;
    ExplicitScheme ends_;  // of a layer without interior nodes
};

}  // namespace teplo
