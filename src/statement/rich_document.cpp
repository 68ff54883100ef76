#include "statement/rich_document.h"

namespace teplo {

std::string Paragraph::Text() const
{
    std::string text;
    for (const TextRun& run : runs)
        text += run.text;
    return text;
}

void Paragraph::Append(std::string_view text, const RunFormat& format)
{
    if (text.empty())
        return;
    if (!runs.empty() && runs.back().format == format)
        runs.back().text += text;
    else
        runs.push_back({std::string(text), format});
}

}  // namespace teplo
