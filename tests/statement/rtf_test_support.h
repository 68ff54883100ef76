#pragma once

#include "engine/codepage.h"
// Helpers shared by the statement tests.

#include "statement/rich_document.h"

#include <string>
#include <string_view>
#include <vector>

namespace teplo::test {

// Formats by what differs from the default: Bold(Italic()) is bold italic.
inline RunFormat Bold(RunFormat format = {})
{
    format.bold = true;
    return format;
}

inline RunFormat Italic(RunFormat format = {})
{
    format.italic = true;
    return format;
}

inline RunFormat Underlined(RunFormat format = {})
{
    format.underline = true;
    return format;
}

// The size is in points, half the number written after \fs: \fs32 matches Sized(16).
inline RunFormat Sized(double points, RunFormat format = {})
{
    format.fontSize = points;
    return format;
}

inline RunFormat Colored(RgbColor color, RunFormat format = {})
{
    format.color = color;
    return format;
}

// Empty paragraphs stay in the list as empty strings, so positions match those in the document.
inline std::vector<std::string> ParagraphTexts(const RichDocument& document)
{
    std::vector<std::string> texts;
    for (const Paragraph& paragraph : document.paragraphs)
        texts.push_back(paragraph.Text());
    return texts;
}

using teplo::IsValidUtf8;

}  // namespace teplo::test
