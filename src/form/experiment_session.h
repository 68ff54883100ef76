#pragma once

#include "form/entry_boxes.h"
#include "form/experiment_file.h"
#include "form/validation.h"

#include <functional>
#include <vector>

namespace teplo {

class IniDocument;
class ParamTable;
class TExperiment;

// What a new experiment window does before the user sees it: its default texts, the
// time-step mode Δt, both ends of kind 0 with their kind reactions, then every entry
// taken into the model. Returns the messages the window would show, in order.
std::vector<EntryMessage> NewExperimentEntries(EntryBoxes& boxes, TExperiment& experiment);

// Open on a new experiment: the file's entries, the kind reactions, the full validation.
// `unread`, when given, gets the present keys whose values could not be read; `typed`, when
// given, runs on the entries read before the kind reactions, as a user typing into the boxes.
std::vector<EntryMessage> OpenExperimentEntries(const IniDocument& file, EntryBoxes& boxes, TExperiment& experiment,
                                                ParamTable& params, std::vector<UnreadValue>* unread = nullptr,
                                                const std::function<void()>& typed = {});

// The values Save takes from the model itself.
SavedModel ModelToSave(const TExperiment& experiment);

}  // namespace teplo
