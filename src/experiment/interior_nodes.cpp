#include "experiment/interior_nodes.h"

#include <cmath>

namespace teplo {

namespace {

// The value of an interior node, finite or not.
double InteriorValue(double left, double mid, double right, double f, const InteriorCoefficients& k)
{
    const double a = right - 2 * mid;
    const double rhs = (left + a) * k.diffusion + f;
    return (mid / k.dt + rhs) / k.denominator;
}

const InteriorNodesKernel kChosen = kInteriorNodesRoads.Chosen();

}  // namespace

std::size_t scalar::InteriorNodes(const double* prev, double* cur, const double* f, std::size_t first,
                                  std::size_t count, const InteriorCoefficients& k)
{
    std::size_t bad = first + count;
    for (std::size_t j = 0; j < count; ++j) {
        const std::size_t i = first + j;
        cur[i] = InteriorValue(prev[i - 1], prev[i], prev[i + 1], f[j], k);
        if (!std::isfinite(cur[i]) && bad == first + count)
            bad = i;
    }
    return bad;
}

std::size_t InteriorNodes(const double* prev, double* cur, const double* f, std::size_t first, std::size_t count,
                          const InteriorCoefficients& k)
{
    return kChosen(prev, cur, f, first, count, k);
}

}  // namespace teplo
