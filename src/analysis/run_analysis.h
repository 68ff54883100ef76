#pragma once
// The three views of a run beside its chart, fed with every layer and started afresh with the
// run: the error against the exact solution, u at an observation point x₀ with U beside it, and
// the heat content Q(t) = ∫₀ᴸ u dx. Each is a series over t in bounded memory.

#include "analysis/exact_layer.h"
#include "analysis/thinned_series.h"

#include <span>

namespace teplo {

class RunAnalysis {
public:
    // The columns of each series, after t.
    enum ErrorColumn { kErrorMax, kErrorL2, kErrorAt, kErrorColumns };
    enum PointColumn { kPointU, kPointExact, kPointColumns };

    explicit RunAnalysis(std::size_t capacity = ThinnedSeries::kDefaultCapacity);

    void StartAfresh();
    // A layer at time t, u at the nodes x spaced h, with U beside it as far as it was had.
    void Record(double t, std::span<const double> x, std::span<const double> u, double h, const ExactLayer& exact);
    // Only the point's series, from a layer kept of the run, when x₀ has moved.
    void RecordPoint(double t, std::span<const double> x, std::span<const double> u, double exactAtPoint);

    // A new x₀ starts its series afresh.
    void SetPoint(double x0);
    double Point() const { return point_; }

    // t, then max|u − U|, the L2 norm and the x of the max; layers without U have no point.
    const ThinnedSeries& Errors() const { return errors_; }
    // t, then u(x₀) and U(x₀) (NaN when not had).
    const ThinnedSeries& Points() const { return points_; }
    // t, then Q.
    const ThinnedSeries& Heat() const { return heat_; }

private:
    ThinnedSeries errors_;
    ThinnedSeries points_;
    ThinnedSeries heat_;
    double point_ = 0;
};

}  // namespace teplo
