#include "form/stability.h"

#include "base/figure_text.h"
#include "engine/numbers.h"
#include "experiment/experiment.h"
#include "form/validation.h"

#include <cmath>

namespace teplo {

std::string SchemeName(double sigma)
{
    const std::string weight = "(σ = " + RealForm(sigma) + ")";
    if (sigma == 0)
        return "явная " + weight;
    if (sigma == 0.5)
        return "Кранка — Николсон " + weight;
    if (sigma == 1)
        return "неявная " + weight;
    return "с весами " + weight;
}

std::string SchemeSentence(double sigma)
{
    std::string name = "с весами σ = " + RealForm(sigma);
    if (sigma == 0.5)
        name += " (Кранка — Николсон)";
    else if (sigma == 1)
        name += " (неявной)";
    const double threshold = StabilityThreshold(sigma);
    const std::string stable =
        std::isinf(threshold) ? "при любом r" : "при r = a²·Δt/h² < " + FigureText(threshold, DecimalSeparator());
    return "Решение находится по схеме " + name + ", устойчивой " + stable + ".";
}

std::string StabilityLine(double threshold)
{
    if (std::isinf(threshold))
        return "схема устойчива при любом r";
    return "схема устойчива при r < " + FigureText(threshold, DecimalSeparator());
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
    const double half = std::sin(phi / 2);
    const double s = half * half;
    return (1 - 4 * r * (1 - sigma) * s) / (1 + bDt + 4 * r * sigma * s);
}

std::string GrowthMessage(double r)
{
    return "Решение неограниченно растёт: схема неустойчива при r = " + FigureText(r, DecimalSeparator());
}

}  // namespace teplo
