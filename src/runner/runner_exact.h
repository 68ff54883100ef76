#pragma once
// The exact solution beside the printed layers: U at their nodes when one is given. An
// evaluation error of U stops nothing: it is said once on stderr, and the nodes it meets have
// their U and err left empty.

#include "analysis/exact_layer.h"

#include <iosfwd>
#include <span>

namespace teplo {

class TExperiment;

class ExactColumns {
public:
    ExactColumns(TExperiment& experiment, std::ostream& err) : experiment_(experiment), err_(err) {}

    // U at the nodes of the current layer, NaN where it has no value; empty when none is given
    // or had.
    std::span<const double> Now(long long step);

private:
    TExperiment& experiment_;
    std::ostream& err_;
    ExactLayer last_;
    bool told_ = false;
};

}  // namespace teplo
