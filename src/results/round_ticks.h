#pragma once
// Axis ticks at round values, for every chart the program draws (the window's and the pictures
// of a run): steps of 1, 2 or 5 times a power of ten, the first tick on a multiple of the step,
// and the form of their labels. The axis range itself is the caller's and is never widened here.

namespace teplo {

struct TickSpacing {
    double anchor = 0;      // the first tick at or above the minimum: a whole multiple of interval
    double interval = 1;    // 1, 2 or 5 times a power of ten
    int decimals = 0;       // digits after the separator a label of this step needs, of its mantissa
    bool exponent = false;  // when labelled in the exponent form, "1,5E+20"
};

// Fixed-point labels longer than this, sign aside, are written in the exponent form where that
// is shorter: 1000000 stays, 10000000 becomes 1E+07, and 0,000001 becomes 1E-06.
inline constexpr int kLongestFixedLabel = 7;

// At most maxTicks steps over [min, max]; an empty range or one with a bound that is not finite
// gets interval 1 at 0. A range wider than the doubles reach is stepped through all the same.
TickSpacing RoundTicks(double min, double max, int maxTicks);

}  // namespace teplo
