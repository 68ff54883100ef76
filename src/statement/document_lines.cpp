#include "statement/document_lines.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace teplo {
namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The length in bytes of the longest common start that ends between characters.
std::size_t CommonStart(std::string_view a, std::string_view b)
{
    std::size_t length = 0;
    while (length < a.size() && length < b.size() && a[length] == b[length])
        ++length;
    while (length > 0 && ((length < a.size() && IsContinuationByte(a[length])) ||
                          (length < b.size() && IsContinuationByte(b[length]))))
        --length;
    return length;
}

// The runs of the paragraph's first `length` bytes, and the format in effect there.
std::vector<TextRun> KeptRuns(const Paragraph& paragraph, std::size_t length, RunFormat& formatThere)
{
    std::vector<TextRun> kept;
    // Applies when nothing is kept; otherwise the last run kept sets the format, even when the cut
    // falls exactly at its end.
    formatThere = paragraph.runs.empty() ? paragraph.markFormat : paragraph.runs.front().format;
    for (const TextRun& run : paragraph.runs) {
        if (length == 0)
            break;
        const std::size_t taken = std::min(length, run.text.size());
        kept.push_back({run.text.substr(0, taken), run.format});
        formatThere = run.format;
        length -= taken;
    }
    return kept;
}

}  // namespace

int DocumentLines::LineCount() const { return static_cast<int>(document_.paragraphs.size()); }

std::string DocumentLines::LineText(int index) const
{
    if (index < 0 || index >= LineCount())
        return {};
    return document_.paragraphs[static_cast<std::size_t>(index)].Text();
}

void DocumentLines::ReplaceLine(int index, const std::string& text)
{
    if (index < 0 || index >= LineCount())
        return;
    Paragraph& paragraph = document_.paragraphs[static_cast<std::size_t>(index)];
    const std::size_t common = CommonStart(paragraph.Text(), text);
    RunFormat formatThere;
    paragraph.runs = KeptRuns(paragraph, common, formatThere);
    paragraph.Append(std::string_view(text).substr(common), formatThere);
}

}  // namespace teplo
