#pragma once
// Whether an experiment holds work that Save has not kept: the text Save would write now
// against the text it wrote last, or would have written right after New or Open. No flag is
// set by each edit, so none can be forgotten, and an edit taken back is no change.

#include "form/experiment_file.h"

#include <optional>
#include <string>

namespace teplo {

// ExperimentText, or none when Save could not write now (a coefficient box that does not hold
// a number).
std::optional<std::string> TextToSave(const SavedModel& model, const EntryBoxes& boxes, const ParamTable& params);

class SavedState {
public:
    // What is kept now: after New, after Open has read and validated, after Save.
    void Keep(std::optional<std::string> text) { kept_ = std::move(text); }
    // A text Save could not write may hold anything typed since, so it differs from every text.
    bool Differs(const std::optional<std::string>& now) const { return !now || !kept_ || *now != *kept_; }

private:
    std::optional<std::string> kept_;
};

}  // namespace teplo
