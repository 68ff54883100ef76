#include "results/round_ticks.h"

#include <algorithm>
#include <cmath>

namespace teplo {

TickSpacing RoundTicks(double min, double max, int maxTicks)
{
    const double span = max - min;
    if (!std::isfinite(span) || !(span > 0) || maxTicks < 1)
        return {};
    const double raw = span / maxTicks;
    const double decade = std::pow(10.0, std::floor(std::log10(raw)));
    double interval = 10 * decade;
    for (double m : {1.0, 2.0, 5.0})
        if (m * decade >= raw) {
            interval = m * decade;
            break;
        }
    double anchor = std::ceil(min / interval) * interval;
    if (anchor == 0)
        anchor = 0;  // no "-0" label
    const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(interval) + 1e-9)));
    return {anchor, interval, decimals};
}

}  // namespace teplo
