#include "form/saved_state.h"

#include "engine/errors.h"

namespace teplo {

std::optional<std::string> TextToSave(const SavedModel& model, const EntryBoxes& boxes, const ParamTable& params)
{
    try {
        return ExperimentText(model, boxes, params);
    } catch (const ConversionError&) {
        return std::nullopt;
    }
}

}  // namespace teplo
