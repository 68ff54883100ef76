#pragma once
// The experiment file (".etp"): what the user entered for one experiment, written
// from the model and the window's entries, and read back into a new window's entries.

#include "engine/param_table.h"
#include "form/entry_boxes.h"
#include "form/ini_document.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace teplo {

// The seven sections of an experiment, in the order Save writes them.
std::span<const std::string_view> ExperimentSections();

// The values Save takes from the experiment itself; the caller fills it from its TExperiment.
struct SavedModel {
    double aa = 0, b = 0, L = 0, dt = 0, T = 0;
    int n = 0, m = 0;
    std::string f, fi, mu, nu;  // display texts of the slots
    std::string U;              // of the exact solution, empty when none is given
    double sigma = 0;           // the weight of the scheme
};

// The section of the exact solution, written only when one is given or its box has a history,
// so that a file without them stays as it was; Save erases it with the seven.
inline constexpr std::string_view kExactSection = "Exact";

// Replaces the seven sections of the experiment; other sections stay. Every value is
// converted before the document changes, so a coefficient box that does not hold a
// real raises ConversionError and leaves the document as it was.
void WriteExperiment(IniDocument& doc, const SavedModel& model, const EntryBoxes& boxes, const ParamTable& params);

// What WriteExperiment gives a new, empty file, as text: every section Save writes, so that
// what Save would write can be compared with what it wrote. Raises ConversionError as
// WriteExperiment does.
std::string ExperimentText(const SavedModel& model, const EntryBoxes& boxes, const ParamTable& params);

// A key present in the file whose value was not taken: the text of its number could not be
// read, or T came without m or m without T, or the number lies outside its range. The box got
// `taken` instead; the σ box keeps the text, which the validation refuses, the model `taken`.
struct UnreadValue {
    enum class Why { NotReal, NotInteger, WithoutPair, OutOfRange };
    std::string section, key, text, taken;
    Why why = Why::NotReal;
    bool operator==(const UnreadValue&) const = default;
};

// The sections Open reads that the file heads more than once, in the order Save writes them:
// of each only the first is read, as of every section.
std::vector<std::string_view> RepeatedSections(const IniDocument& doc);

// Fills the entries of a new window: box texts, kinds, time-step mode, history lists
// and the parameter table. Missing keys and unreadable numbers give their defaults;
// `unread`, when given, gets the present keys that took them.
// The caller then runs the kind reactions and the validation.
void ReadExperiment(const IniDocument& doc, EntryBoxes& boxes, ParamTable& params,
                    std::vector<UnreadValue>* unread = nullptr);

// Keeps the sections of an existing file that are not the experiment's. Raises
// ConversionError, IniReadError or IniWriteError; the file is untouched then.
void SaveExperimentFile(const std::string& path, const SavedModel& model, const EntryBoxes& boxes,
                        const ParamTable& params);

// False, with nothing changed, when the file does not exist. Raises IniReadError.
bool LoadExperimentFile(const std::string& path, EntryBoxes& boxes, ParamTable& params);

}  // namespace teplo
