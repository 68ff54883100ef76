// The bytes of an experiment file opened as a new experiment window opens it: the
// INI text, its entries, the kind reactions and the full validation; then, when the
// scheme converges on a small partition, the initial layer and a few time steps;
// the values it could not read must be the file's own; then saved into a fresh
// document, whose text must read back the same entries.
//
// The decimal separator follows the parity of the size, so both locales are met.

#include "engine/codepage.h"
#include "engine/errors.h"
#include "engine/numbers.h"
#include "engine/param_table.h"
#include "experiment/experiment.h"
#include "form/entry_boxes.h"
#include "form/experiment_file.h"
#include "form/experiment_session.h"
#include "form/ini_document.h"
#include "form/scheme_sections.h"
#include "form/validation.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace teplo;
using fuzz::Require;
using fuzz::RequireUtf8;

// Larger partitions only make slow units: every node is an evaluation per layer.
constexpr std::int32_t kMaxNodes = 500;
constexpr int kSteps = 3;

// The partition the validation will take from the file, when it reads one.
bool PartitionSmall(const IniDocument& doc)
{
    PlainEntryBoxes boxes;
    PlainParamTable params;
    ReadExperiment(doc, boxes, params);
    const auto n = ReadInt32(boxes.Text(Box::Editn));
    return !n || (*n >= -kMaxNodes && *n <= kMaxNodes);
}

// What the window shows comes from UTF-8 lines, so it must be UTF-8 too.
void RequireShownTextsUtf8(const std::vector<EntryMessage>& messages, const EntryBoxes& boxes)
{
    for (const EntryMessage& m : messages) {
        RequireUtf8(m.caption, "message caption");
        RequireUtf8(m.text, "message text");
    }
    for (int b = 0; b < kBoxCount; ++b) {
        const Box box = static_cast<Box>(b);
        RequireUtf8(boxes.Text(box), std::string(BoxName(box)));
        for (const std::string& item : boxes.History(box))
            RequireUtf8(item, std::string(BoxName(box)) + " history");
    }
}

void RunSteps(TExperiment& e)
{
    if (e.n() > kMaxNodes || RTooLarge(e.GetR()))
        return;
    try {
        int code = 0;
        e.InitLayers(code);
    } catch (const EngineError&) {
        return;  // the window reports it and does not start
    }
    for (int step = 0; step < kSteps; ++step) {
        int code = 0;
        e.NextLayer(code);
        Require(code >= 0 && code <= 4, "NextLayer code " + std::to_string(code));
    }
}

// An entry as it reads back from disk: a character that Windows-1251 cannot hold
// is stored as '?' (an undefined byte of an opened file, read as U+FFFD, among them).
IniEntry OnDisk(const IniEntry& entry)
{
    const auto convert = [](const std::string& text) { return CodePageToUtf8(Utf8ToCodePage(text, kCp1251), kCp1251); };
    return {convert(entry.name), convert(entry.value)};
}

// Each value reported unread is the file's own text of a key it holds.
void RequireUnreadInFile(const std::vector<UnreadValue>& unread, const IniDocument& doc)
{
    for (const UnreadValue& u : unread) {
        Require(doc.Value(u.section, u.key) == u.text, "unread " + u.section + " " + u.key + " is not the file's");
        Require(!u.taken.empty(), "unread " + u.key + " took an empty default");
    }
}

// Saving over the opened file either succeeds or leaves it as it was; a fresh
// document with the experiment written reads back line for line.
void CheckSave(const IniDocument& opened, const TExperiment& e, const EntryBoxes& boxes, const ParamTable& params)
{
    const SavedModel model = ModelToSave(e);
    IniDocument over = opened;
    const std::string before = over.Serialize();
    try {
        WriteExperiment(over, model, boxes, params);
    } catch (const ConversionError&) {
        Require(over.Serialize() == before, "a refused save changed the document");
        return;
    }

    IniDocument fresh;
    WriteExperiment(fresh, model, boxes, params);
    const IniDocument reread = IniDocument::Parse(fresh.Serialize());
    std::vector<std::string_view> sections(ExperimentSections().begin(), ExperimentSections().end());
    sections.push_back(kExactSection);
    sections.insert(sections.end(), SchemeSections().begin(), SchemeSections().end());
    for (std::string_view section : sections) {
        const std::vector<IniEntry> written = fresh.Entries(section);
        const std::vector<IniEntry> read = reread.Entries(section);
        std::vector<IniEntry> stored;
        for (const IniEntry& entry : written)
            stored.push_back(OnDisk(entry));
        Require(stored == read, "section " + std::string(section) + " reads back " + std::to_string(read.size()) +
                                    " entries of " + std::to_string(written.size()) + " or other ones");
        Require(written == over.Entries(section),
                "section " + std::string(section) + " saved over the file differs from a fresh one");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SetDecimalSeparator(size % 2 ? '.' : ',');
    const IniDocument doc = IniDocument::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!PartitionSmall(doc))
        return 0;

    PlainParamTable params;
    InitParamTable(params);
    TExperiment e(params);
    PlainEntryBoxes boxes;
    std::vector<UnreadValue> unread;
    const std::vector<EntryMessage> messages = OpenExperimentEntries(doc, boxes, e, params, &unread);
    RequireShownTextsUtf8(messages, boxes);
    RequireUnreadInFile(unread, doc);

    RunSteps(e);
    CheckSave(doc, e, boxes, params);
    return 0;
}
