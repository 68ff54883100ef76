#pragma once
// What the demonstration checks after every layer it computes, also in the middle of a tick of
// several layers: the growth guard of an unstable run the student allowed, and the stop at
// t = T in the mode "Задать T и разбиение m", at layer m counted (the summed t may differ from
// T in its last digits).

#include "experiment/layer_run.h"

namespace teplo {

class EntryBoxes;
class TExperiment;

// The demonstration's stop rules from the entries as they stand.
LayerStops DemoStops(const TExperiment& experiment, const EntryBoxes& entries);

}  // namespace teplo
