#include "form/experiment_file.h"

#include "base/text_case.h"
#include "engine/errors.h"
#include "engine/expression_text.h"
#include "engine/numbers.h"
#include "experiment/boundary_kinds.h"
#include "form/scheme_sections.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace teplo {
namespace {

constexpr std::string_view kCommon = "Common";
constexpr std::string_view kBegin = "Begin";
constexpr std::string_view kCalculate = "Calculate";
constexpr std::string_view kFunctions = "Functions";
constexpr std::string_view kParams = "Parametrs";
constexpr std::array<std::string_view, 7> kSections{
    kCommon, kBegin, "GranicaLeft", "GranicaRight", kCalculate, kFunctions, kParams,
};
constexpr std::string_view kDefaultText = "1";

struct ModelReal {
    std::string_view key;
    Box box;
    double SavedModel::*field;
};
constexpr std::array<ModelReal, 3> kCommonReals{{
    {"aa", Box::Editaa, &SavedModel::aa},
    {"b", Box::Editb, &SavedModel::b},
    {"L", Box::EditL, &SavedModel::L},
}};

struct Coefficient {
    std::string_view key;
    Box box;
};

// One end of the rod: a kind that reads the given temperature stores the slot's text, one that
// reads the flux or medium temperature the box's; one that reads a coefficient stores it too.
struct EndKeys {
    End end;
    std::string_view section;
    std::string_view temperatureKey;
    Box temperatureBox;
    std::string SavedModel::*temperatureText;
    std::string_view fluxKey;
    Box fluxBox;
    std::array<Coefficient, 2> coefficients;  // the conductivity and the heat exchange

    const Coefficient* CoefficientOf(const BoundaryKindTraits& kind) const
    {
        switch (kind.coefficient) {
        case EndCoefficient::Conductivity: return &coefficients[0];
        case EndCoefficient::Exchange: return &coefficients[1];
        case EndCoefficient::None: break;
        }
        return nullptr;
    }
};
const std::array<EndKeys, 2> kEnds{{
    {End::Left,
     "GranicaLeft",
     "mu(t)",
     Box::cmbmu,
     &SavedModel::mu,
     "Q0(t)",
     Box::cmbQ0,
     {{{"k0", Box::Editk0}, {"h0", Box::Edith0}}}},
    {End::Right,
     "GranicaRight",
     "nu(t)",
     Box::cmbnu,
     &SavedModel::nu,
     "QL(t)",
     Box::cmbQL,
     {{{"kL", Box::EditkL}, {"hL", Box::EdithL}}}},
}};

struct HistoryKeys {
    std::string_view prefix;
    Box box;
};
constexpr std::array<HistoryKeys, 6> kHistories{{
    {"f_", Box::cmbf},
    {"fi_", Box::cmbfi},
    {"nu_", Box::cmbnu},
    {"mu_", Box::cmbmu},
    {"Q0_", Box::cmbQ0},
    {"QL_", Box::cmbQL},
}};
constexpr HistoryKeys kExactHistory{"U_", Box::cmbU};

std::string Real(double value) { return RealForm(value, DecimalSeparator()); }

// --- Save -------------------------------------------------------------------

struct Entry {
    std::string_view section;
    std::string key;
    std::string value;
};

std::string CoefficientText(const EntryBoxes& boxes, const Coefficient& coefficient)
{
    const std::string text = boxes.Text(coefficient.box);
    const auto value = ReadReal(text, DecimalSeparator());
    if (!value)
        throw ConversionError("Значение коэффициента " + std::string(coefficient.key) + " \"" + text +
                              "\" не является действительным числом.\nЭксперимент не сохранен.");
    return Real(*value);
}

void PlanEnd(std::vector<Entry>& plan, const EndKeys& keys, const SavedModel& model, const EntryBoxes& boxes)
{
    const int type = boxes.Kind(keys.end);
    const BoundaryKindTraits* kind = FindBoundaryKind(type);
    if (!kind)
        return;
    const auto put = [&](std::string_view key, std::string value) {
        plan.push_back({keys.section, std::string(key), std::move(value)});
    };
    put("type", std::to_string(type));
    if (kind->function == EndFunction::Temperature)
        put(keys.temperatureKey, model.*keys.temperatureText);
    else
        put(keys.fluxKey, boxes.Text(keys.fluxBox));
    if (const Coefficient* coefficient = keys.CoefficientOf(*kind))
        put(coefficient->key, CoefficientText(boxes, *coefficient));
}

void PlanCalculation(std::vector<Entry>& plan, const SavedModel& model, const EntryBoxes& boxes)
{
    plan.push_back({kCalculate, "n", std::to_string(model.n)});
    if (boxes.DeltaTMode()) {
        plan.push_back({kCalculate, "dt", Real(model.dt)});
    } else {
        plan.push_back({kCalculate, "T", Real(model.T)});
        plan.push_back({kCalculate, "m", std::to_string(model.m)});
    }
}

void PlanHistory(std::vector<Entry>& plan, std::string_view section, const HistoryKeys& history,
                 const EntryBoxes& boxes)
{
    const std::vector<std::string> list = boxes.History(history.box);
    for (std::size_t i = 0; i < list.size(); ++i)
        plan.push_back({section, std::string(history.prefix) + std::to_string(i), list[i]});
}

void PlanHistories(std::vector<Entry>& plan, const EntryBoxes& boxes)
{
    for (const HistoryKeys& history : kHistories)
        PlanHistory(plan, kFunctions, history, boxes);
}

void PlanExact(std::vector<Entry>& plan, const SavedModel& model, const EntryBoxes& boxes)
{
    if (!model.U.empty())
        plan.push_back({kExactSection, "U(x,t)", model.U});
    PlanHistory(plan, kExactSection, kExactHistory, boxes);
}

void PlanParams(std::vector<Entry>& plan, const ParamTable& params)
{
    const int count = params.ColCount();
    for (int col = 1; col < count; ++col) {
        std::string name = params.Cell(col, 0);
        if (!name.empty())
            plan.push_back({kParams, std::move(name), params.Cell(col, 1)});
    }
}

// Every line of the experiment's sections in file order, all values converted.
std::vector<Entry> Plan(const SavedModel& model, const EntryBoxes& boxes, const ParamTable& params)
{
    std::vector<Entry> plan;
    for (const ModelReal& real : kCommonReals)
        plan.push_back({kCommon, std::string(real.key), Real(model.*real.field)});
    plan.push_back({kCommon, "f(x,t)", model.f});
    plan.push_back({kBegin, "u(x,0)", model.fi});
    for (const EndKeys& keys : kEnds)
        PlanEnd(plan, keys, model, boxes);
    PlanCalculation(plan, model, boxes);
    PlanHistories(plan, boxes);
    PlanParams(plan, params);
    PlanExact(plan, model, boxes);
    return plan;
}

// --- Open -------------------------------------------------------------------

std::optional<std::int32_t> ReadHex(std::string_view digits)
{
    // from_chars would take a minus sign, which a hexadecimal value does not have.
    if (digits.empty() || digits.front() == '-')
        return std::nullopt;
    std::int32_t value = 0;
    const char* end = digits.data() + digits.size();
    const auto [ptr, ec] = std::from_chars(digits.data(), end, value, 16);
    if (ec != std::errc{} || ptr != end)
        return std::nullopt;
    return value;
}

using Unread = std::vector<UnreadValue>*;

void Note(Unread unread, std::string_view section, std::string_view key, const std::string& text, std::string taken,
          UnreadValue::Why why)
{
    if (unread)
        unread->push_back({std::string(section), std::string(key), text, std::move(taken), why});
}

std::int32_t ReadInteger(const IniDocument& doc, std::string_view section, std::string_view key, std::int32_t fallback,
                         Unread unread)
{
    const auto text = doc.Value(section, key);
    if (!text)
        return fallback;
    const std::string_view t = *text;
    const bool hex = t.size() >= 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X');
    const auto value = hex ? ReadHex(t.substr(2)) : ReadInt32(t);
    if (!value)
        Note(unread, section, key, *text, std::to_string(fallback), UnreadValue::Why::NotInteger);
    return value.value_or(fallback);
}

// The real shown back in its real form, so a stored 1,50 reads 1,5.
std::string RealText(const IniDocument& doc, std::string_view section, std::string_view key, double fallback,
                     Unread unread)
{
    const auto text = doc.Value(section, key);
    const auto value = text ? ReadReal(*text, DecimalSeparator()) : std::nullopt;
    if (text && !value)
        Note(unread, section, key, *text, Real(fallback), UnreadValue::Why::NotReal);
    return Real(value.value_or(fallback));
}

std::string IntegerText(const IniDocument& doc, std::string_view section, std::string_view key, std::int32_t fallback,
                        Unread unread)
{
    return std::to_string(ReadInteger(doc, section, key, fallback, unread));
}

// Entries are appended in file order; one equal to a listed entry but for letter case is left out.
void ReadHistory(const IniDocument& doc, std::string_view section, const HistoryKeys& history, EntryBoxes& boxes)
{
    const std::vector<std::string> list = boxes.History(history.box);
    std::unordered_set<std::string> listed;
    for (const std::string& item : list)
        listed.insert(FoldCase(item));
    int position = static_cast<int>(list.size());
    for (std::size_t i = 0;; ++i) {
        const auto text = doc.Value(section, std::string(history.prefix) + std::to_string(i));
        if (!text)
            break;
        // Only texts that compiled are listed: one longer than any expression may be is left out.
        if (ExpressionTooLong(*text))
            continue;
        if (listed.insert(FoldCase(*text)).second)
            boxes.InsertHistory(history.box, position++, *text);
    }
}

void ReadHistories(const IniDocument& doc, EntryBoxes& boxes)
{
    for (const HistoryKeys& history : kHistories)
        ReadHistory(doc, kFunctions, history, boxes);
}

void ReadEnd(const IniDocument& doc, const EndKeys& keys, EntryBoxes& boxes, Unread unread)
{
    const int type = ReadInteger(doc, keys.section, "type", 0, unread);
    boxes.SetKind(keys.end, type);
    const BoundaryKindTraits* kind = FindBoundaryKind(type);
    if (!kind)
        return;
    if (kind->function == EndFunction::Temperature)
        boxes.SetText(keys.temperatureBox, doc.Read(keys.section, keys.temperatureKey, kDefaultText));
    else
        boxes.SetText(keys.fluxBox, doc.Read(keys.section, keys.fluxKey, kDefaultText));
    if (const Coefficient* coefficient = keys.CoefficientOf(*kind))
        boxes.SetText(coefficient->box, RealText(doc, keys.section, coefficient->key, 1, unread));
}

// Selecting a mode clears the other, so with both stored the second wins.
void ReadCalculation(const IniDocument& doc, EntryBoxes& boxes, Unread unread)
{
    boxes.SetText(Box::Editn, IntegerText(doc, kCalculate, "n", 1, unread));
    if (doc.HasKey(kCalculate, "dt")) {
        boxes.SetDeltaTMode(true);
        boxes.SetText(Box::Editdeltat, RealText(doc, kCalculate, "dt", 0.3, unread));
    }
    if (doc.HasKey(kCalculate, "T") && doc.HasKey(kCalculate, "m")) {
        boxes.SetDeltaTMode(false);
        boxes.SetText(Box::EditT, RealText(doc, kCalculate, "T", 3, unread));
        boxes.SetText(Box::Editm, IntegerText(doc, kCalculate, "m", 10, unread));
        return;
    }
    // One of the pair alone is not read: its box keeps the new window's text.
    for (const auto& [key, box] : {std::pair{"T", Box::EditT}, std::pair{"m", Box::Editm}})
        if (const auto text = doc.Value(kCalculate, key))
            Note(unread, kCalculate, key, *text, boxes.Text(box), UnreadValue::Why::WithoutPair);
}

// The value of a name is that of its first line. Names are told apart by letter case, as
// the engine tells A from a, so each of them keeps its own value. No line: one column
// with empty cells.
void ReadParams(const IniDocument& doc, ParamTable& params)
{
    const std::vector<IniEntry> entries = doc.Entries(kParams);
    if (entries.empty()) {
        params.SetColCount(2);
        params.SetCell(1, 0, "");
        params.SetCell(1, 1, "");
        return;
    }
    std::unordered_map<std::string_view, std::string_view> firstValues;
    for (const IniEntry& entry : entries)
        firstValues.try_emplace(entry.name, entry.value);
    params.SetColCount(static_cast<int>(entries.size()) + 1);
    for (std::size_t d = 0; d < entries.size(); ++d) {
        const int col = static_cast<int>(d) + 1;
        params.SetCell(col, 0, entries[d].name);
        params.SetCell(col, 1, std::string(firstValues.at(entries[d].name)));
    }
}

}  // namespace

void WriteExperiment(IniDocument& doc, const SavedModel& model, const EntryBoxes& boxes, const ParamTable& params)
{
    const std::vector<Entry> plan = Plan(model, boxes, params);
    const std::vector<SectionLine> schemeLines = SchemeLines(model, boxes);
    for (std::string_view section : kSections)
        doc.EraseSection(section);
    doc.EraseSection(kExactSection);
    for (std::string_view section : SchemeSections())
        doc.EraseSection(section);
    // The sections are fresh, so every line is appended; parameters whose names differ
    // only in letter case stay two lines instead of one replacing the other.
    for (const Entry& entry : plan)
        doc.Append(entry.section, entry.key, entry.value);
    for (const SectionLine& line : schemeLines)
        doc.Append(line.section, line.key, line.value);
}

std::string ExperimentText(const SavedModel& model, const EntryBoxes& boxes, const ParamTable& params)
{
    IniDocument doc;
    WriteExperiment(doc, model, boxes, params);
    return doc.Serialize();
}

std::span<const std::string_view> ExperimentSections() { return kSections; }

std::vector<std::string_view> RepeatedSections(const IniDocument& doc)
{
    std::vector<std::string_view> read(kSections.begin(), kSections.end());
    read.push_back(kExactSection);
    read.insert(read.end(), SchemeSections().begin(), SchemeSections().end());
    std::erase_if(read, [&doc](std::string_view section) { return doc.Headings(section) < 2; });
    return read;
}

void ReadExperiment(const IniDocument& doc, EntryBoxes& boxes, ParamTable& params, Unread unread)
{
    for (const ModelReal& real : kCommonReals)
        boxes.SetText(real.box, RealText(doc, kCommon, real.key, 1, unread));
    ReadHistories(doc, boxes);
    boxes.SetText(Box::cmbf, doc.Read(kCommon, "f(x,t)", kDefaultText));
    boxes.SetText(Box::cmbfi, doc.Read(kBegin, "u(x,0)", kDefaultText));
    for (const EndKeys& keys : kEnds)
        ReadEnd(doc, keys, boxes, unread);
    ReadCalculation(doc, boxes, unread);
    ReadSchemeSections(doc, boxes, unread);
    ReadParams(doc, params);
    ReadHistory(doc, kExactSection, kExactHistory, boxes);
    boxes.SetText(Box::cmbU, doc.Read(kExactSection, "U(x,t)", ""));
}

void SaveExperimentFile(const std::string& path, const SavedModel& model, const EntryBoxes& boxes,
                        const ParamTable& params)
{
    IniDocument doc = PathExists(path) ? IniDocument::Load(path) : IniDocument();
    WriteExperiment(doc, model, boxes, params);
    doc.Save(path);
}

bool LoadExperimentFile(const std::string& path, EntryBoxes& boxes, ParamTable& params)
{
    if (!PathExists(path))
        return false;
    ReadExperiment(IniDocument::Load(path), boxes, params);
    return true;
}

}  // namespace teplo
