#pragma once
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

inline std::vector<std::string> ParagraphTexts(const RichDocument& document)
{
    std::vector<std::string> texts;
    for (const Paragraph& paragraph : document.paragraphs)
        texts.push_back(paragraph.Text());
    return texts;
}

// Well-formed UTF-8 without surrogates or overlong forms.
inline bool IsValidUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        const int extra = b0 < 0x80 ? 0 : (b0 >> 5) == 0x6 ? 1 : (b0 >> 4) == 0xE ? 2 : (b0 >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size())
            return false;
        char32_t cp = extra == 0 ? b0 : b0 & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((b & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (b & 0x3F);
        }
        constexpr char32_t kMinOf[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMinOf[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
            return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

} // namespace teplo::test
