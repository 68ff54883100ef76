#pragma once
// What the amplification plot of the calculation page shows: G(φ) of a scheme with its sign over
// φ ∈ [0; π], beside the exact factor of one step for the same mode, and the verdict taken from
// the G drawn, b·Δt included: |G| > 1 is growth. And the line that says where the refusal of a
// run, by r* alone (which leaves b out), tells otherwise.

#include <string>
#include <vector>

namespace teplo {

struct FactorPoint {
    double phi;
    double g;  // NaN at a pole
};

// G(φ) (AmplificationFactor) at `samples` evenly spaced φ over [0; π], both ends included.
std::vector<FactorPoint> FactorCurve(double r, double sigma, double bDt, int samples);

// e^(−(r·φ² + b·Δt)): the factor by which the exact solution carries the mode of φ = kh over
// one step, since r·φ² = a²k²·Δt.
double ExactFactor(double r, double bDt, double phi);
std::vector<FactorPoint> ExactFactorCurve(double r, double bDt, int samples);

struct PhiBand {
    double from, to;
};

struct GrowthVerdict {
    double maxG = 1;               // the largest |G| over [0; π], +∞ across a pole
    std::vector<PhiBand> growing;  // where |G| > 1, ascending and apart
};

GrowthVerdict VerdictOfG(double r, double sigma, double bDt);

// «max |G| = 1», and when it exceeds 1 «…; ошибка растёт в N раз за 100 слоёв» with
// N = (max |G|)^100, «более 1E300» past that.
std::string GrowthVerdictText(const GrowthVerdict& verdict);

// Where the run's refusal (r ≥ r* while no unstable run is allowed) and the verdict differ, the
// line that says so; empty where they agree.
std::string RefusalNote(double r, double threshold, double bDt, bool unstableAllowed, const GrowthVerdict& verdict);

}  // namespace teplo
