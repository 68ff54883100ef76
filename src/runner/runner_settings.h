#pragma once
// teplo-run's --set NAME=VALUE: a value typed into an entry of the experiment window, named
// as the runner names it, or into the value cell of a parameter of the table.

#include "form/entry_boxes.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace teplo {

class ParamTable;
class TExperiment;

struct EntrySetting {
    std::string name;
    std::string value;
    bool operator==(const EntrySetting&) const = default;
};

// The entries' names: "aa, b, L, n, dt, T, m, sigma, k0, h0, kL, hL, f, fi, mu, nu, Q0, QL, exact".
std::string EntryNameList();
std::optional<Box> EntryBox(std::string_view name);
std::string_view EntryName(Box box);

// Types every setting into its box or cell in order, as the user would before confirming them:
// dt selects the mode "Задать дельта t", T and m the mode "Задать T и разбиение m"; a name
// that is no entry is a parameter, given a column when the table has none of that name.
// Returns the settings of parameters whose values do not read as a real, for each of which the
// window shows kGridValueMessage; their cells then hold the table's reset value, as in the window.
std::vector<EntrySetting> TypeSettings(const std::vector<EntrySetting>& settings, EntryBoxes& boxes,
                                       ParamTable& params);

// Where a --set value refused is a number written with the other decimal separator than the one
// in force ("0.5" where ',' is), what the window's message for the entry or the parameter leaves
// unsaid: "--set aa=\"0.5\": не читается как число с десятичным разделителем ','". nullopt for
// any other value.
std::optional<std::string> OtherSeparatorNote(const EntrySetting& setting);
// The same of the box's text refused, when the last --set into the box typed it; nullopt for an
// integer or a function box.
std::optional<std::string> OtherSeparatorNote(const std::vector<EntrySetting>& settings, Box box,
                                              const EntryBoxes& boxes);

// Before a --set types over the σ box, the file's weight is taken into the model as the window
// takes a confirmed entry: a weight the validation then refuses leaves the file's in force, as a
// refused entry in the window leaves the model's value as it was.
void TakeFileWeight(const std::vector<EntrySetting>& settings, EntryBoxes& boxes, TExperiment& experiment);

// Where the validation refused the σ box's text: "значение sigma отклонено, вместо него
// вычисляется sigma = 0,5", the weight the model holds; nullopt where it took the text.
std::optional<std::string> RefusedWeight(const EntryBoxes& boxes, const TExperiment& experiment);

// The parameters set that none of the experiment's functions names, in the order set.
std::vector<std::string> UnusedParameters(const std::vector<EntrySetting>& settings, const TExperiment& experiment);

}  // namespace teplo
