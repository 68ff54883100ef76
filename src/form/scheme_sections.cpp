#include "form/scheme_sections.h"

#include "engine/numbers.h"
#include "experiment/scheme_registry.h"
#include "form/ini_document.h"

#include <array>

namespace teplo {
namespace {

constexpr std::string_view kScheme = "Scheme";
constexpr std::string_view kDemo = "Demo";
constexpr std::string_view kCompare = "Compare";
constexpr std::array<std::string_view, 3> kSections{kScheme, kDemo, kCompare};
constexpr std::string_view kSigma = "sigma";
constexpr std::string_view kCompareOn = "on";
// The keys of the compared weights: sigma1, sigma2.
std::string ComparedKey(std::size_t k) { return "sigma" + std::to_string(k + 1); }

struct CheckKey {
    std::string_view section;
    std::string_view key;
    Check check;
};
constexpr std::array<CheckKey, kCheckCount> kChecks{{
    {kScheme, "unstable", Check::Unstable},
    {kDemo, "stopAtT", Check::StopAtT},
}};

std::string Real(double value) { return RealForm(value, DecimalSeparator()); }

void Note(std::vector<UnreadValue>* unread, std::string_view section, std::string_view key, const std::string& text,
          std::string taken, UnreadValue::Why why)
{
    if (unread)
        unread->push_back({std::string(section), std::string(key), text, std::move(taken), why});
}

// A weight that does not read or that no scheme takes (outside [0; 1]), noted with the key's
// default `fallback`. The scheme's own weight stays in its box as the file has it, so that Open's
// validation refuses it with the window's message, as a weight typed so; a compared weight, which
// Open does not validate, gives the default.
std::string SigmaText(const std::string& text, std::string_view section, std::string_view key,
                      const std::string& fallback, std::vector<UnreadValue>* unread)
{
    const bool keptAsWritten = section == kScheme;
    const auto value = ReadReal(text, DecimalSeparator());
    if (!value) {
        Note(unread, section, key, text, fallback, UnreadValue::Why::NotReal);
        return keptAsWritten ? text : fallback;
    }
    if (!SchemeTakes(*value)) {
        Note(unread, section, key, text, fallback, UnreadValue::Why::OutOfRange);
        return keptAsWritten ? text : fallback;
    }
    return Real(*value);
}

// 1 ticks, 0 clears; anything else clears with a note.
bool Ticked(const std::string& text, std::string_view section, std::string_view key, std::vector<UnreadValue>* unread)
{
    const auto value = ReadInt32(text);
    if (!value)
        Note(unread, section, key, text, "0", UnreadValue::Why::NotInteger);
    else if (*value != 0 && *value != 1)
        Note(unread, section, key, text, "0", UnreadValue::Why::OutOfRange);
    return value == 1;
}

// [Compare] only while «Сравнить схемы» is ticked: on=1 and the weights not left empty.
void CompareLines(const ComparisonEntries& comparison, std::vector<SectionLine>& lines)
{
    if (!comparison.on)
        return;
    lines.push_back({kCompare, std::string(kCompareOn), "1"});
    for (std::size_t k = 0; k < comparison.sigmas.size(); ++k)
        if (!comparison.sigmas[k].empty())
            lines.push_back({kCompare, ComparedKey(k), comparison.sigmas[k]});
}

// A weight that does not read leaves its box empty, comparing none.
void ReadCompare(const IniDocument& doc, EntryBoxes& boxes, std::vector<UnreadValue>* unread)
{
    ComparisonEntries comparison = boxes.Comparison();
    if (const auto text = doc.Value(kCompare, kCompareOn))
        comparison.on = Ticked(*text, kCompare, kCompareOn, unread);
    for (std::size_t k = 0; k < comparison.sigmas.size(); ++k)
        if (const auto text = doc.Value(kCompare, ComparedKey(k)))
            comparison.sigmas[k] = SigmaText(*text, kCompare, ComparedKey(k), "", unread);
    boxes.SetComparison(comparison);
}

}  // namespace

std::span<const std::string_view> SchemeSections() { return kSections; }

std::vector<SectionLine> SchemeLines(const SavedModel& model, const EntryBoxes& boxes)
{
    std::vector<SectionLine> lines;
    if (model.sigma != 0)
        lines.push_back({kScheme, std::string(kSigma), Real(model.sigma)});
    for (const CheckKey& check : kChecks)
        if (boxes.Checked(check.check))
            lines.push_back({check.section, std::string(check.key), "1"});
    CompareLines(boxes.Comparison(), lines);
    return lines;
}

void ReadSchemeSections(const IniDocument& doc, EntryBoxes& boxes, std::vector<UnreadValue>* unread)
{
    if (const auto text = doc.Value(kScheme, kSigma))
        boxes.SetText(Box::Editsigma, SigmaText(*text, kScheme, kSigma, Real(0), unread));
    for (const CheckKey& check : kChecks)
        if (const auto text = doc.Value(check.section, check.key))
            boxes.SetChecked(check.check, Ticked(*text, check.section, check.key, unread));
    ReadCompare(doc, boxes, unread);
}

}  // namespace teplo
