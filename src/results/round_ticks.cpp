#include "results/round_ticks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace teplo {
namespace {

// The doubles' decades lie within ±400.
int Decade(double value) { return static_cast<int>(std::clamp(std::floor(std::log10(value) + 1e-9), -400.0, 400.0)); }

// The labels' form by the length of the longest: its digits before the separator come from the
// range's magnitude, those after it from the step.
void ChooseForm(TickSpacing& spacing, double min, double max)
{
    const int top = Decade(std::max(std::abs(min), std::abs(max)));
    const int step = Decade(spacing.interval);
    const int fixedLength = std::max(top, 0) + 1 + (spacing.decimals > 0 ? spacing.decimals + 1 : 0);
    const int mantissa = std::max(0, top - step);
    const int exponentLength = 1 + (mantissa > 0 ? mantissa + 1 : 0) + (std::abs(top) >= 100 ? 5 : 4);
    if (fixedLength > kLongestFixedLabel && exponentLength < fixedLength) {
        spacing.exponent = true;
        spacing.decimals = mantissa;
    }
}

}  // namespace

TickSpacing RoundTicks(double min, double max, int maxTicks)
{
    if (!std::isfinite(min) || !std::isfinite(max) || !(max > min) || maxTicks < 1)
        return {};
    // A span beyond the doubles is taken in halves, and in enough steps for each to stay within them.
    const double span = max - min;
    const double raw = std::isfinite(span) ? span / maxTicks : (max / 2 - min / 2) / std::max(maxTicks, 4) * 2;
    const double decade = std::pow(10.0, std::floor(std::log10(raw)));
    double interval = 10 * decade;
    for (double m : {1.0, 2.0, 5.0})
        if (m * decade >= raw) {
            interval = m * decade;
            break;
        }
    // A span so narrow that its steps fall below the doubles has none.
    if (!(interval > 0))
        return {};
    double anchor = std::ceil(min / interval) * interval;
    if (anchor == 0)
        anchor = 0;  // no "-0" label
    TickSpacing spacing{anchor, interval, std::max(0, -Decade(interval))};
    ChooseForm(spacing, min, max);
    return spacing;
}

}  // namespace teplo
