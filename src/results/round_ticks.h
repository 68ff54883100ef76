#pragma once
// Axis ticks at round values, for every chart the program draws (the window's and the pictures
// of a run): steps of 1, 2 or 5 times a power of ten, the first tick on a multiple of the step.
// The axis range itself is the caller's and is never widened here.

namespace teplo {

struct TickSpacing {
    double anchor = 0;    // the first tick at or above the minimum: a whole multiple of interval
    double interval = 1;  // 1, 2 or 5 times a power of ten
    int decimals = 0;     // digits after the separator a label of this step needs
};

// At most maxTicks steps over [min, max]; an empty or non-finite range gets interval 1 at 0.
TickSpacing RoundTicks(double min, double max, int maxTicks);

}  // namespace teplo
