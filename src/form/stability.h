#pragma once
// What a student is told of the stability of the scheme: its name, its threshold r*, the
// amplification factor G(φ) of a Fourier mode per layer (drawn and judged in amplification.h),
// the refusal of a run at r >= r* and, for a run the student allowed all the same, the guard that
// pauses it once it grows without bound.

#include "experiment/growth_guard.h"

#include <string>

namespace teplo {

class TExperiment;

// What the scheme of weight σ (scheme_registry.h) is called: "явная (σ = 0)", "Кранка — Николсон
// (σ = 0,5)", "неявная (σ = 1)", else "с весами (σ = 0,3)". A weight no scheme takes raises
// std::invalid_argument here and below.
std::string SchemeName(double sigma);

// The statement's sentence of the scheme, in place of that of the explicit one, which has none:
// «Решение находится по схеме с весами σ = 0,5 (Кранка — Николсон), устойчивой при любом r.»
std::string SchemeSentence(double sigma);

// «схема устойчива при r < 0,5», or «схема устойчива при любом r» for an infinite threshold.
std::string StabilityLine(double threshold);

// Start and «Применить» refuse the experiment's r, unless the unstable run is allowed.
bool RunRefused(const TExperiment& experiment, bool unstableAllowed);
// The unstable run the student allowed: r >= r*, allowed, so the growth guard watches it.
bool RunGuarded(const TExperiment& experiment, bool unstableAllowed);

// G(φ) of the scheme of weight σ: a mode's factor per layer (scheme.h).
double AmplificationFactor(double r, double sigma, double bDt, double phi);

// «Решение неограниченно растёт: схема неустойчива при r = …», shown with this caption.
std::string GrowthMessage(double r);
inline constexpr const char* kGrowthCaption = "предупреждение";

}  // namespace teplo
