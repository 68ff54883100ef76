#include "form/entry_boxes.h"

namespace teplo {

std::string_view BoxName(Box box)
{
    static constexpr std::array<std::string_view, kBoxCount> names{
        "Editaa", "Editb", "EditL", "Editn", "EditT", "Editm", "Editdeltat", "Editk0", "EditkL",    "Edith0",
        "EdithL", "cmbf",  "cmbfi", "cmbmu", "cmbQ0", "cmbnu", "cmbQL",      "cmbU",   "Editsigma",
    };
    return names[static_cast<std::size_t>(box)];
}

bool IsFunctionBox(Box box) { return box >= Box::cmbf && box <= Box::cmbU; }

}  // namespace teplo
