#include "runner/runner_settings.h"

#include "engine/errors.h"
#include "engine/expression_text.h"
#include "engine/numbers.h"
#include "engine/param_table.h"
#include "experiment/experiment.h"
#include "form/validation.h"

#include <algorithm>
#include <array>

namespace teplo {
namespace {

struct NamedEntry {
    std::string_view name;
    Box box;
};

// In the order of the window's validation, the function boxes last.
constexpr std::array<NamedEntry, kBoxCount> kEntries{{
    {"aa", Box::Editaa}, {"b", Box::Editb},   {"L", Box::EditL},         {"n", Box::Editn},    {"dt", Box::Editdeltat},
    {"T", Box::EditT},   {"m", Box::Editm},   {"sigma", Box::Editsigma}, {"k0", Box::Editk0},  {"h0", Box::Edith0},
    {"kL", Box::EditkL}, {"hL", Box::EdithL}, {"f", Box::cmbf},          {"fi", Box::cmbfi},   {"mu", Box::cmbmu},
    {"nu", Box::cmbnu},  {"Q0", Box::cmbQ0},  {"QL", Box::cmbQL},        {"exact", Box::cmbU},
}};

// The table's column of that name; a table without any parameter lends its empty column.
int ColumnFor(ParamTable& params, const std::string& name)
{
    const int found = ParamColumn(params, name);
    if (found >= 0)
        return found;
    // Names sit in row 0 and values in row 1, with parameters from column 1 on. With two columns
    // and column 1 already named, the new name goes to column 2 and the count becomes 3; if column
    // 1 has no name, it is filled without growing the table.
    int col = params.ColCount();
    if (col <= 2 && params.Cell(1, 0).empty())
        col = 1;
    else
        params.SetColCount(col + 1);
    params.SetCell(col, 0, name);
    return col;
}

// Whether the slot's program reads the parameter of that name.
bool Names(const FunctionSlot& slot, const std::string& name)
{
    // An operator or a number could also turn up in the postfix program, and a name among the
    // slot's own variables means that variable, so none of these counts as a parameter.
    if (TokenKind(name) != kOperand || !IsNotNumber(name) || IndexInList(name, slot.varNames()) >= 0)
        return false;
    const TMyQueue& postfix = slot.postfix();
    return std::find(postfix.begin(), postfix.end(), name) != postfix.end();
}

}  // namespace

std::string EntryNameList()
{
    std::string list;
    for (const NamedEntry& entry : kEntries)
        list += (list.empty() ? "" : ", ") + std::string(entry.name);
    return list;
}

std::optional<Box> EntryBox(std::string_view name)
{
    for (const NamedEntry& entry : kEntries)
        if (entry.name == name)
            return entry.box;
    return std::nullopt;
}

std::string_view EntryName(Box box)
{
    // The search result is dereferenced unchecked, so every Box value needs a row in kEntries.
    return std::find_if(kEntries.begin(), kEntries.end(), [box](const NamedEntry& e) { return e.box == box; })->name;
}

std::vector<EntrySetting> TypeSettings(const std::vector<EntrySetting>& settings, EntryBoxes& boxes, ParamTable& params)
{
    std::vector<EntrySetting> unreadable;
    for (const EntrySetting& setting : settings) {
        if (const std::optional<Box> box = EntryBox(setting.name)) {
            if (*box == Box::Editdeltat || *box == Box::EditT || *box == Box::Editm)
                boxes.SetDeltaTMode(*box == Box::Editdeltat);
            boxes.SetText(*box, setting.value);
            continue;
        }
        const int col = ColumnFor(params, setting.name);
        params.SetCell(col, 1, setting.value);
        if (!GridValueReads(setting.value)) {
            unreadable.push_back(setting);
            params.SetCell(col, 1, GridResetValue());
        }
    }
    return unreadable;
}

std::optional<std::string> OtherSeparatorNote(const EntrySetting& setting)
{
    const char separator = DecimalSeparator();
    if (ReadReal(setting.value, separator) || !ReadReal(setting.value, separator == ',' ? '.' : ','))
        return std::nullopt;
    return "--set " + setting.name + '=' + QuotedInMessage(setting.value) +
           ": не читается как число с десятичным разделителем '" + separator + "'";
}

std::optional<std::string> OtherSeparatorNote(const std::vector<EntrySetting>& settings, Box box,
                                              const EntryBoxes& boxes)
{
    if (IsFunctionBox(box) || box == Box::Editn || box == Box::Editm)
        return std::nullopt;
    const std::string_view name = EntryName(box);
    const auto last =
        std::find_if(settings.rbegin(), settings.rend(), [name](const EntrySetting& s) { return s.name == name; });
    if (last == settings.rend() || last->value != boxes.Text(box))
        return std::nullopt;
    return OtherSeparatorNote(*last);
}

void TakeFileWeight(const std::vector<EntrySetting>& settings, EntryBoxes& boxes, TExperiment& experiment)
{
    const std::string_view weight = EntryName(Box::Editsigma);
    if (std::any_of(settings.begin(), settings.end(), [weight](const EntrySetting& s) { return s.name == weight; }))
        ValidateEntries(boxes, experiment, Sender::Entry(Box::Editsigma));  // the file's own refusal is said later
}

std::optional<std::string> RefusedWeight(const EntryBoxes& boxes, const TExperiment& experiment)
{
    // A weight taken is shown back in its real form.
    const std::string taken = RealForm(experiment.sigma());
    if (boxes.Text(Box::Editsigma) == taken)
        return std::nullopt;
    const std::string_view name = EntryName(Box::Editsigma);
    return "значение " + std::string(name) + " отклонено, вместо него вычисляется " + std::string(name) + " = " + taken;
}

std::vector<std::string> UnusedParameters(const std::vector<EntrySetting>& settings, const TExperiment& experiment)
{
    std::vector<std::string> unused;
    for (const EntrySetting& setting : settings) {
        if (EntryBox(setting.name) || std::find(unused.begin(), unused.end(), setting.name) != unused.end())
            continue;
        bool named = false;
        // Relies on the SlotId values running from 0 without gaps, with U the last.
        for (int id = 0; id <= static_cast<int>(SlotId::U) && !named; ++id)
            named = Names(experiment.Slot(static_cast<SlotId>(id)), setting.name);
        if (!named)
            unused.push_back(setting.name);
    }
    return unused;
}

}  // namespace teplo
