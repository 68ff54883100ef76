#include "analysis/layer_measures.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace teplo {

void LayerErrorSum::Add(std::size_t i, double x, double u, double exact)
{
    if (std::isnan(exact)) {
        ++error_.leftOut;
        return;
    }
    double d = std::abs(u - exact);
    if (!std::isfinite(d))
        d = std::numeric_limits<double>::infinity();
    if (d > error_.max || !any_) {
        error_.max = d;
        error_.at = x;
    }
    any_ = true;
    squares_ += (i == 0 || i == last_ ? h_ / 2 : h_) * d * d;
}

LayerError LayerErrorSum::Result() const
{
    LayerError error = error_;
    error.l2 = std::sqrt(squares_);
    return error;
}

LayerError ErrorAgainst(std::span<const double> x, std::span<const double> u, std::span<const double> exact, double h)
{
    const std::size_t count = std::min({x.size(), u.size(), exact.size()});
    LayerErrorSum sum(h, count);
    for (std::size_t i = 0; i < count; ++i)
        sum.Add(i, x[i], u[i], exact[i]);
    return sum.Result();
}

double Interpolated(std::span<const double> x, std::span<const double> u, double x0)
{
    const std::size_t count = std::min(x.size(), u.size());
    if (count == 0 || !(x0 >= x[0] && x0 <= x[count - 1]))
        return std::numeric_limits<double>::quiet_NaN();
    // The first node beyond x0, so that x0 lies in [x[k − 1], x[k]).
    const std::size_t k = static_cast<std::size_t>(std::upper_bound(x.begin(), x.begin() + count, x0) - x.begin());
    // Happens only when x0 is the last node, which has no right neighbour.
    if (k == count)
        return u[count - 1];
    const double share = (x0 - x[k - 1]) / (x[k] - x[k - 1]);
    return u[k - 1] + share * (u[k] - u[k - 1]);
}

double Trapezoid(std::span<const double> x, std::span<const double> u)
{
    const std::size_t count = std::min(x.size(), u.size());
    double sum = 0;
    for (std::size_t i = 1; i < count; ++i)
        sum += (x[i] - x[i - 1]) * (u[i] + u[i - 1]) / 2;
    return sum;
}

}  // namespace teplo
