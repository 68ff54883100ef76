#include "experiment/demo_rules.h"

#include "experiment/entry_boxes.h"
#include "experiment/experiment.h"

namespace teplo {

LayerStops DemoStops(const TExperiment& experiment, const EntryBoxes& entries)
{
    LayerStops stops;
    stops.guarded = RunGuarded(experiment, entries.Checked(Check::Unstable));
    if (!entries.DeltaTMode() && entries.Checked(Check::StopAtT))
        stops.lastLayer = experiment.m();
    return stops;
}

}  // namespace teplo
