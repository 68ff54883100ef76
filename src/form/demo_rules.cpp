#include "form/demo_rules.h"

#include "experiment/experiment.h"
#include "form/entry_boxes.h"
#include "form/stability.h"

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
