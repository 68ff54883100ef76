#pragma once
// The sections of the experiment file beyond the seven: [Scheme] with the weight σ of the
// scheme and the tick «Разрешить неустойчивый расчёт», [Demo] with the tick «Остановиться при
// t = T», [Compare] with «Сравнить схемы» and its weights. Each key is written only when it
// differs from its default, so an experiment at the defaults saves as it did before they came;
// Save erases the sections first, as it does the seven.

#include "form/entry_boxes.h"
#include "form/experiment_file.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace teplo {

class IniDocument;

std::span<const std::string_view> SchemeSections();

struct SectionLine {
    std::string_view section;
    std::string key;
    std::string value;
};

// The lines Save writes, in file order; none at the defaults.
std::vector<SectionLine> SchemeLines(const SavedModel& model, const EntryBoxes& boxes);

// Fills the σ box, the two ticks and the comparison from the keys present, which the new window's values stand
// for when absent; a value that does not read or lies outside its range gives the key's
// default, noted in `unread` when given: a tick is cleared, the σ box keeps the file's text for
// the validation to refuse, so that the model keeps its default weight.
void ReadSchemeSections(const IniDocument& doc, EntryBoxes& boxes, std::vector<UnreadValue>* unread);

}  // namespace teplo
