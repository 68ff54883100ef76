/*
 * Turns each layer into one entry per time series: error, observation point and heat. The series
 * are filled independently, so a layer without U adds no error entry but still gives a point and a
 * heat value.
 */
#include "analysis/run_analysis.h"

#include "analysis/layer_measures.h"

#include <array>

namespace teplo {

RunAnalysis::RunAnalysis(std::size_t capacity)
    : errors_(kErrorColumns, capacity), points_(kPointColumns, capacity), heat_(1, capacity)
{
}

void RunAnalysis::StartAfresh()
{
    errors_.Clear();
    points_.Clear();
    heat_.Clear();
}

void RunAnalysis::Record(double t, std::span<const double> x, std::span<const double> u, double h,
                         const ExactLayer& exact)
{
    if (exact.Had()) {
        const LayerError error = ErrorAgainst(x, u, exact.u, h);
        errors_.Add(t, std::array{error.max, error.l2, error.at});
    }
    RecordPoint(t, x, u, exact.atPoint);
    heat_.Add(t, std::array{Trapezoid(x, u)});
}

void RunAnalysis::RecordPoint(double t, std::span<const double> x, std::span<const double> u, double exactAtPoint)
{
    points_.Add(t, std::array{Interpolated(x, u, point_), exactAtPoint});
}

void RunAnalysis::SetPoint(double x0)
{
    point_ = x0;
    // Values recorded at the old point would not belong to the new one; errors and heat do not
    // depend on it and stay.
    points_.Clear();
}

}  // namespace teplo
