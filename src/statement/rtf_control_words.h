#pragma once
// The RTF control words the statement reader acts on, and what each one does.

#include <optional>
#include <string_view>

namespace teplo {

enum class RtfAction {
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    FontSize,
    Color,
    Font,
    Plain,
    ParagraphDefault,
    AlignLeft,
    AlignCenter,
    AlignRight,
    AlignJustify,
    ParagraphBreak,
    Text,
    UnicodeChar,
    UnicodeSkip,
    AnsiCodePage,
    DefaultFont,
    FontTable,
    FontCharset,
    FontCodePage,
    ColorTable,
    Red,
    Green,
    Blue,
    SkipGroup,
};

struct RtfControlWord {
    std::string_view word;
    RtfAction action;
    std::string_view text = {};  // what a Text word stands for, in UTF-8
};

// Null for a word the reader ignores.
const RtfControlWord* FindRtfControlWord(std::string_view word);

// The code page of a font's \fcharset; none for the default and symbol sets,
// which take the document's code page.
std::optional<int> CharsetCodePage(int charset);

}  // namespace teplo
