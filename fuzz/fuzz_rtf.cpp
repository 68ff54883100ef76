// The bytes of a statement file read as RTF and filled with an experiment's values,
// as the statement panel does it. The document must keep its own promises (UTF-8
// runs, none empty, neighbours of different formats, sizes in range) before and
// after the filling, and every line the filling replaces must read back as written.
//
// The kinds of the two ends, and which set of values is used, follow the size.

#include "fuzz_support.h"
#include "statement/document_lines.h"
#include "statement/rich_document.h"
#include "statement/rtf_reader.h"
#include "statement/statement_filler.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace teplo;
using fuzz::Require;
using fuzz::RequireUtf8;

// What the panel shows: Real forms, display texts and box texts, Cyrillic and empty ones among them.
StatementValues Values(std::size_t pick)
{
    StatementValues v;
    v.leftKind = static_cast<int>(pick % 4) - 1;  // -1: nothing selected
    v.rightKind = static_cast<int>((pick / 4) % 4) - 1;
    if ((pick / 16) % 2 == 0) {
        v.L = "10";
        v.aa = "1";
        v.b = "0,5";
        v.f = "0,6";
        v.fi = "0,3 * sin ( 3,14 * x / l ) + 0,1 * x + 0,1";
        v.mu = "0,6";
        v.nu = "f1 ( t )";
        v.Q0 = "t ^ 2";
        v.QL = "-1E-5";
        v.k0 = "0,6";
        v.kL = "1";
        v.h0 = "2,5E20";
        v.hL = "0,6";
    } else {
        v.L = "";
        v.aa = "значение";
        v.b = "-0,0001";
        v.f = "сила * x";
        v.fi = "";
        v.mu = "\xE2\x80\xA8";
        v.nu = "ё";
        v.Q0 = "*";
        v.QL = "";
        v.k0 = "к";
        v.kL = "";
        v.h0 = "1";
        v.hL = "Ж";
    }
    return v;
}

void RequireWellFormed(const RichDocument& document, const char* when)
{
    for (std::size_t p = 0; p < document.paragraphs.size(); ++p) {
        const Paragraph& paragraph = document.paragraphs[p];
        const std::string where = std::string(when) + ", paragraph " + std::to_string(p);
        RequireUtf8(paragraph.Text(), where);
        for (std::size_t r = 0; r < paragraph.runs.size(); ++r) {
            const TextRun& run = paragraph.runs[r];
            RequireUtf8(run.text, where + " run " + std::to_string(r));
            Require(!run.text.empty(), where + ": an empty run");
            Require(r == 0 || !(paragraph.runs[r - 1].format == run.format), where + ": neighbours of one format");
            Require(run.format.fontSize >= kMinRtfHalfPoints / 2.0 && run.format.fontSize <= kMaxRtfHalfPoints / 2.0,
                    where + ": font size " + std::to_string(run.format.fontSize));
        }
    }
}

// DocumentLines, checking that each replaced line reads back as written and that
// the number of lines stays.
class CheckedLines final : public StatementLines {
public:
    explicit CheckedLines(RichDocument& document) : lines_(document), count_(lines_.LineCount()) {}
    int LineCount() const override { return lines_.LineCount(); }
    std::string LineText(int index) const override { return lines_.LineText(index); }
    void ReplaceLine(int index, const std::string& text) override
    {
        lines_.ReplaceLine(index, text);
        Require(lines_.LineCount() == count_, "a replaced line changed the number of lines");
        Require(lines_.LineText(index) == text,
                "line " + std::to_string(index) + " reads \"" + lines_.LineText(index) + "\" after \"" + text + "\"");
    }

private:
    DocumentLines lines_;
    int count_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    RichDocument document = ParseRtf(std::string_view(reinterpret_cast<const char*>(data), size));
    RequireWellFormed(document, "read");
    CheckedLines lines(document);
    FillStatement(lines, Values(size));
    RequireWellFormed(document, "filled");
    return 0;
}
