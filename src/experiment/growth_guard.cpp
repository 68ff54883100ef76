#include "experiment/growth_guard.h"

#include "experiment/experiment.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace teplo {

namespace {

double LargestMagnitude(const TExperiment& experiment)
{
    double largest = 0;
    for (std::int32_t i = 0; i < experiment.GetCount(); ++i) {
        const double u = std::abs(experiment.GetCur(i));
        if (std::isnan(u))
            return u;
        largest = std::max(largest, u);
    }
    return largest;
}

}  // namespace

void GrowthGuard::Start(const TExperiment& experiment)
{
    const double initial = LargestMagnitude(experiment);
    limit_ = kFactor * (initial > 0 && std::isfinite(initial) ? initial : 1);
}

bool GrowthGuard::Exceeded(const TExperiment& experiment) const { return !(LargestMagnitude(experiment) <= limit_); }

}  // namespace teplo
