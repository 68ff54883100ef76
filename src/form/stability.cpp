#include "form/stability.h"

#include "base/figure_text.h"
#include "engine/numbers.h"
#include "experiment/experiment.h"
#include "experiment/scheme_registry.h"
#include "form/validation.h"

#include <cmath>

namespace teplo {

std::string SchemeName(double sigma) { return SchemeOf(sigma)->Name(); }

std::string SchemeSentence(double sigma) { return SchemeOf(sigma)->Sentence(); }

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
    return SchemeOf(sigma)->AmplificationFactor(r, bDt, phi);
}

std::string GrowthMessage(double r)
{
    return "Решение неограниченно растёт: схема неустойчива при r = " + FigureText(r, DecimalSeparator());
}

}  // namespace teplo
