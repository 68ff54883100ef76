#pragma once
// The one place a difference scheme is chosen: by the weight σ of the experiment.

#include "experiment/scheme.h"

#include <memory>

namespace teplo {

// The scheme of weight sigma: the explicit one at 0, the weighted one over (0; 1]; none for a
// weight no scheme takes.
std::unique_ptr<DifferenceScheme> MakeScheme(double sigma);
// Whether a scheme takes the weight sigma.
bool SchemeTakes(double sigma);

// The scheme of weight sigma, for what is told of it; std::invalid_argument for a weight no
// scheme takes.
std::unique_ptr<DifferenceScheme> SchemeOf(double sigma);

}  // namespace teplo
