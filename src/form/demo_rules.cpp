#include "form/demo_rules.h"

#include "form/entry_boxes.h"
#include "experiment/experiment.h"

namespace teplo {

LayerRules::Verdict LayerRules::After(const TExperiment& experiment, const EntryBoxes& entries,
                                      std::int64_t layer) const
{
    if (RunGuarded(experiment, entries.Checked(Check::Unstable)) && guard_.Exceeded(experiment))
        return Verdict::Grown;
    if (!entries.DeltaTMode() && entries.Checked(Check::StopAtT) && layer == experiment.m())
        return Verdict::ReachedT;
    return Verdict::Go;
}

}  // namespace teplo
