#pragma once
// What the demonstration checks after every layer it computes, also in the middle of a tick of
// several layers: the growth guard of an unstable run the student allowed, and the stop at
// t = T in the mode "Задать T и разбиение m", at layer m counted (the summed t may differ from
// T in its last digits).

#include "form/stability.h"

#include <cstdint>

namespace teplo {

class EntryBoxes;
class TExperiment;

class LayerRules {
public:
    enum class Verdict { Go, Grown, ReachedT };

    // At the initial layer, the experiment's current one.
    void Start(const TExperiment& experiment) { guard_.Start(experiment); }
    // After layer number `layer`; the growth first.
    Verdict After(const TExperiment& experiment, const EntryBoxes& entries, std::int64_t layer) const;

private:
    GrowthGuard guard_;
};

}  // namespace teplo
