#include "form/scheme_sections.h"

#include "engine/numbers.h"
#include "form/ini_document.h"
#include "experiment/scheme_registry.h"

#include <array>

namespace teplo {
namespace {

constexpr std::string_view kScheme = "Scheme";
constexpr std::string_view kDemo = "Demo";
constexpr std::array<std::string_view, 2> kSections{kScheme, kDemo};
constexpr std::string_view kSigma = "sigma";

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

// A weight that does not read or that no scheme takes (outside [0; 1]) stays in its box as the file
// has it, so that Open's validation refuses it with the window's message, as a weight typed so; the
// model keeps the new window's weight, the key's default.
std::string SigmaText(const std::string& text, std::vector<UnreadValue>* unread)
{
    const std::string fallback = Real(0);
    const auto value = ReadReal(text, DecimalSeparator());
    if (!value) {
        Note(unread, kScheme, kSigma, text, fallback, UnreadValue::Why::NotReal);
        return text;
    }
    if (!SchemeTakes(*value)) {
        Note(unread, kScheme, kSigma, text, fallback, UnreadValue::Why::OutOfRange);
        return text;
    }
    return Real(*value);
}

// 1 ticks, 0 clears; anything else clears with a note.
bool Ticked(const std::string& text, const CheckKey& check, std::vector<UnreadValue>* unread)
{
    const auto value = ReadInt32(text);
    if (!value)
        Note(unread, check.section, check.key, text, "0", UnreadValue::Why::NotInteger);
    else if (*value != 0 && *value != 1)
        Note(unread, check.section, check.key, text, "0", UnreadValue::Why::OutOfRange);
    return value == 1;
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
    return lines;
}

void ReadSchemeSections(const IniDocument& doc, EntryBoxes& boxes, std::vector<UnreadValue>* unread)
{
    if (const auto text = doc.Value(kScheme, kSigma))
        boxes.SetText(Box::Editsigma, SigmaText(*text, unread));
    for (const CheckKey& check : kChecks)
        if (const auto text = doc.Value(check.section, check.key))
            boxes.SetChecked(check.check, Ticked(*text, check, unread));
}

}  // namespace teplo
