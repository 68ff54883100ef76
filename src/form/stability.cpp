#include "form/stability.h"

#include "engine/numbers.h"
#include "experiment/experiment.h"
#include "form/validation.h"
#include "experiment/scheme_registry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace teplo {
namespace {

constexpr int kGrowthLayers = 100;
constexpr double kLargestShownGrowth = 1e300;

}  // namespace

std::string SchemeName(double sigma) { return SchemeOf(sigma)->Name(); }

std::string SchemeSentence(double sigma) { return SchemeOf(sigma)->Sentence(); }

std::string StabilityLine(double threshold)
{
    if (std::isinf(threshold))
        return "схема устойчива при любом r";
    return "схема устойчива при r < " + RealForm(threshold);
}

bool RunRefused(const TExperiment& experiment, bool unstableAllowed)
{
    return !unstableAllowed && RTooLarge(experiment.GetR(), experiment.RThreshold());
}

bool RunGuarded(const TExperiment& experiment, bool unstableAllowed)
{
    return unstableAllowed && RTooLarge(experiment.GetR(), experiment.RThreshold());
}

double AmplificationFactor(double r, double sigma, double bDt, double phi)
{
    return SchemeOf(sigma)->AmplificationFactor(r, bDt, phi);
}

std::vector<AmplificationPoint> AmplificationCurve(double r, double sigma, double bDt, int samples)
{
    const std::unique_ptr<DifferenceScheme> scheme = SchemeOf(sigma);
    std::vector<AmplificationPoint> curve;
    const int count = std::max(samples, 2);
    curve.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        const double phi = std::numbers::pi * k / (count - 1);
        const double g = std::abs(scheme->AmplificationFactor(r, bDt, phi));
        curve.push_back({phi, std::isfinite(g) ? g : std::numeric_limits<double>::infinity()});
    }
    return curve;
}

// With b = 0, G falls from 1 at φ = 0 to its least value at φ = π; |G| > 1 where
// s = sin²(φ/2) > 1/(2r(1 - 2σ)), that is r*/r.
AmplificationVerdict VerdictAtZeroB(double r, double sigma)
{
    const std::unique_ptr<DifferenceScheme> scheme = SchemeOf(sigma);
    AmplificationVerdict verdict;
    verdict.maxG = std::max(1.0, std::abs(scheme->AmplificationFactor(r, 0, std::numbers::pi)));
    if (verdict.maxG > 1) {
        const double s = std::min(1.0, scheme->StabilityThreshold() / r);
        verdict.unstableFrom = 2 * std::asin(std::sqrt(s));
    }
    return verdict;
}

std::string VerdictText(const AmplificationVerdict& verdict)
{
    std::string text = "max |G| = " + RealForm(verdict.maxG);
    if (!(verdict.maxG > 1))
        return text;
    const double growth = std::pow(verdict.maxG, kGrowthLayers);
    const std::string times = growth > kLargestShownGrowth ? "более " + RealForm(kLargestShownGrowth) : RealForm(growth);
    return text + "; ошибка растёт в " + times + " раз за 100 слоёв";
}

std::string GrowthMessage(double r)
{
    return "Решение неограниченно растёт: схема неустойчива при r = " + RealForm(r);
}

}  // namespace teplo
