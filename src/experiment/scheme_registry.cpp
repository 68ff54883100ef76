#include "experiment/scheme_registry.h"

#include "experiment/explicit_scheme.h"
#include "experiment/weighted_scheme.h"

#include <stdexcept>
#include <string>

namespace teplo {
namespace {

// A scheme and the weights it takes, tried in order.
struct SchemeEntry {
    bool (*takes)(double sigma);
    std::unique_ptr<DifferenceScheme> (*make)(double sigma);
};

const SchemeEntry kSchemes[] = {
    {[](double sigma) { return sigma == 0; },
     [](double) -> std::unique_ptr<DifferenceScheme> { return std::make_unique<ExplicitScheme>(); }},
    {[](double sigma) { return sigma > 0 && sigma <= 1; },
     [](double sigma) -> std::unique_ptr<DifferenceScheme> { return std::make_unique<WeightedScheme>(sigma); }},
};

}  // namespace

std::unique_ptr<DifferenceScheme> MakeScheme(double sigma)
{
    for (const SchemeEntry& entry : kSchemes)
        if (entry.takes(sigma))
            return entry.make(sigma);
    return nullptr;
}

bool SchemeTakes(double sigma)
{
    for (const SchemeEntry& entry : kSchemes)
        if (entry.takes(sigma))
            return true;
    return false;
}

std::unique_ptr<DifferenceScheme> SchemeOf(double sigma)
{
    std::unique_ptr<DifferenceScheme> scheme = MakeScheme(sigma);
    if (!scheme)
        throw std::invalid_argument("no difference scheme of weight " + std::to_string(sigma));
    return scheme;
}

}  // namespace teplo
