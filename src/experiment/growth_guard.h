#pragma once
// The guard of an unstable run the student allowed: it watches the layers a run computes.

namespace teplo {

class TExperiment;

// Pauses an unstable run before it overflows: a layer whose largest |u| exceeds 10⁶ times that
// of the initial layer (or 10⁶ when that is 0), or holds a value that is not finite.
class GrowthGuard {
public:
    static constexpr double kFactor = 1e6;

    // From the current layer of the experiment, the initial one.
    void Start(const TExperiment& experiment);
    bool Exceeded(const TExperiment& experiment) const;
    double Limit() const { return limit_; }

private:
    double limit_ = kFactor;
};

}  // namespace teplo
