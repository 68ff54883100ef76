#include "form/amplification.h"

#include "base/figure_text.h"
#include "engine/numbers.h"
#include "form/stability.h"
#include "form/validation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace teplo {
namespace {

constexpr int kGrowthLayers = 100;
constexpr double kLargestShownGrowth = 1e300;

std::string Figure(double value) { return FigureText(value, DecimalSeparator()); }

// φ of s = sin²(φ/2).
double PhiOf(double s) { return 2 * std::asin(std::sqrt(std::clamp(s, 0.0, 1.0))); }

double FactorAt(double r, double sigma, double bDt, double s) { return AmplificationFactor(r, sigma, bDt, PhiOf(s)); }

template <class Factor>
std::vector<FactorPoint> Sampled(int samples, Factor&& factor)
{
    std::vector<FactorPoint> curve;
    const int count = std::max(samples, 2);
    curve.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        const double phi = std::numbers::pi * k / (count - 1);
        const double g = factor(phi);
        curve.push_back({phi, std::isfinite(g) ? g : std::nan("")});
    }
    return curve;
}

}  // namespace

std::vector<FactorPoint> FactorCurve(double r, double sigma, double bDt, int samples)
{
    return Sampled(samples, [&](double phi) { return AmplificationFactor(r, sigma, bDt, phi); });
}

double ExactFactor(double r, double bDt, double phi) { return std::exp(-(r * phi * phi + bDt)); }

std::vector<FactorPoint> ExactFactorCurve(double r, double bDt, int samples)
{
    return Sampled(samples, [&](double phi) { return ExactFactor(r, bDt, phi); });
}

// In s = sin²(φ/2) G = (1 − A·s) / (B + C·s), A = 4r(1 − σ), B = 1 + b·Δt, C = 4rσ: a Möbius
// function, monotone on each side of its pole, so |G| crosses 1 only where G = 1, where G = −1 or
// at the pole. Between those points it is above 1 throughout or nowhere.
GrowthVerdict VerdictOfG(double r, double sigma, double bDt)
{
    const double a = 4 * r * (1 - sigma), b = 1 + bDt, c = 4 * r * sigma;
    std::vector<double> cuts{0, 1};
    const auto cut = [&cuts](double numerator, double denominator) {
        if (denominator != 0 && numerator / denominator > 0 && numerator / denominator < 1)
            cuts.push_back(numerator / denominator);
    };
    cut(1 - b, a + c);  // G = 1
    cut(1 + b, a - c);  // G = −1
    cut(-b, c);         // the pole
    std::sort(cuts.begin(), cuts.end());

    GrowthVerdict verdict;
    const double ends = std::max(std::abs(FactorAt(r, sigma, bDt, 0)), std::abs(FactorAt(r, sigma, bDt, 1)));
    const bool pole = c != 0 ? -b / c >= 0 && -b / c <= 1 : b == 0;
    verdict.maxG = pole || !std::isfinite(ends) ? HUGE_VAL : ends;
    for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
        if (!(std::abs(FactorAt(r, sigma, bDt, (cuts[k] + cuts[k + 1]) / 2)) > 1))
            continue;
        const double from = PhiOf(cuts[k]), to = PhiOf(cuts[k + 1]);
        if (!verdict.growing.empty() && verdict.growing.back().to == from)
            verdict.growing.back().to = to;  // across the pole
        else
            verdict.growing.push_back({from, to});
    }
    return verdict;
}

std::string GrowthVerdictText(const GrowthVerdict& verdict)
{
    std::string text = "max |G| = " + Figure(verdict.maxG);
    if (!(verdict.maxG > 1))
        return text;
    const double growth = std::pow(verdict.maxG, kGrowthLayers);
    const std::string times = growth > kLargestShownGrowth ? "более " + Figure(kLargestShownGrowth) : Figure(growth);
    return text + "; ошибка растёт в " + times + " раз за 100 слоёв";
}

std::string RefusalNote(double r, double threshold, double bDt, bool unstableAllowed, const GrowthVerdict& verdict)
{
    const bool tooLarge = RTooLarge(r, threshold);
    const bool grows = verdict.maxG > 1;
    const std::string withoutB = bDt != 0 ? " (r* не учитывает b)" : "";
    if (tooLarge && !unstableAllowed && !grows)
        return "Пуск откажет: r ≥ r* = " + Figure(threshold) + withoutB + ", а по G ни одна мода не растёт.";
    if (!tooLarge && grows)
        return (std::isinf(threshold) ? "Пуск не откажет: схема устойчива при любом r"
                                      : "Пуск не откажет: r < r* = " + Figure(threshold)) +
               withoutB + ", а по G моды растут.";
    return {};
}

}  // namespace teplo
