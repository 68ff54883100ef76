#include "statement/rtf_control_words.h"

#include "statement/rich_document.h"

#include <algorithm>
#include <array>

namespace teplo {
namespace {

using enum RtfAction;

// Sorted by word. Destinations that would show nothing of the statement are skipped
// whole: tables of styles and lists, pictures, headers, footers, notes, fields' codes.
constexpr std::array kControlWords = {
    RtfControlWord{"ansicpg", AnsiCodePage},
    RtfControlWord{"b", Bold},
    RtfControlWord{"bkmkend", SkipGroup},
    RtfControlWord{"bkmkstart", SkipGroup},
    RtfControlWord{"blue", Blue},
    RtfControlWord{"bullet", Text, "\xE2\x80\xA2"},
    RtfControlWord{"cell", Text, "\t"},
    RtfControlWord{"cf", Color},
    RtfControlWord{"colorschememapping", SkipGroup},
    RtfControlWord{"colortbl", ColorTable},
    RtfControlWord{"cpg", FontCodePage},
    RtfControlWord{"datastore", SkipGroup},
    RtfControlWord{"deff", DefaultFont},
    RtfControlWord{"emdash", Text, "\xE2\x80\x94"},
    RtfControlWord{"emspace", Text, "\xE2\x80\x83"},
    RtfControlWord{"endash", Text, "\xE2\x80\x93"},
    RtfControlWord{"enspace", Text, "\xE2\x80\x82"},
    RtfControlWord{"f", Font},
    RtfControlWord{"falt", SkipGroup},
    RtfControlWord{"fcharset", FontCharset},
    RtfControlWord{"fldinst", SkipGroup},
    RtfControlWord{"fonttbl", FontTable},
    RtfControlWord{"footer", SkipGroup},
    RtfControlWord{"footerf", SkipGroup},
    RtfControlWord{"footerl", SkipGroup},
    RtfControlWord{"footerr", SkipGroup},
    RtfControlWord{"footnote", SkipGroup},
    RtfControlWord{"fs", FontSize},
    RtfControlWord{"ftncn", SkipGroup},
    RtfControlWord{"ftnsep", SkipGroup},
    RtfControlWord{"ftnsepc", SkipGroup},
    RtfControlWord{"green", Green},
    RtfControlWord{"header", SkipGroup},
    RtfControlWord{"headerf", SkipGroup},
    RtfControlWord{"headerl", SkipGroup},
    RtfControlWord{"headerr", SkipGroup},
    RtfControlWord{"i", Italic},
    RtfControlWord{"info", SkipGroup},
    RtfControlWord{"latentstyles", SkipGroup},
    RtfControlWord{"ldblquote", Text, "\xE2\x80\x9C"},
    RtfControlWord{"line", Text, kLineSeparator},
    RtfControlWord{"listoverridetable", SkipGroup},
    RtfControlWord{"listtable", SkipGroup},
    RtfControlWord{"lquote", Text, "\xE2\x80\x98"},
    RtfControlWord{"nonshppict", SkipGroup},
    RtfControlWord{"object", SkipGroup},
    RtfControlWord{"page", ParagraphBreak},
    RtfControlWord{"par", ParagraphBreak},
    RtfControlWord{"pard", ParagraphDefault},
    RtfControlWord{"pict", SkipGroup},
    RtfControlWord{"plain", Plain},
    RtfControlWord{"private", SkipGroup},
    RtfControlWord{"qc", AlignCenter},
    RtfControlWord{"qj", AlignJustify},
    RtfControlWord{"ql", AlignLeft},
    RtfControlWord{"qr", AlignRight},
    RtfControlWord{"rdblquote", Text, "\xE2\x80\x9D"},
    RtfControlWord{"red", Red},
    RtfControlWord{"revtbl", SkipGroup},
    RtfControlWord{"row", ParagraphBreak},
    RtfControlWord{"rquote", Text, "\xE2\x80\x99"},
    RtfControlWord{"rsidtbl", SkipGroup},
    RtfControlWord{"sect", ParagraphBreak},
    RtfControlWord{"stylesheet", SkipGroup},
    RtfControlWord{"tab", Text, "\t"},
    RtfControlWord{"tc", SkipGroup},
    RtfControlWord{"themedata", SkipGroup},
    RtfControlWord{"txe", SkipGroup},
    RtfControlWord{"u", UnicodeChar},
    RtfControlWord{"uc", UnicodeSkip},
    RtfControlWord{"ul", Underline},
    RtfControlWord{"uld", Underline},
    RtfControlWord{"uldash", Underline},
    RtfControlWord{"uldb", Underline},
    RtfControlWord{"ulnone", UnderlineNone},
    RtfControlWord{"ulth", Underline},
    RtfControlWord{"ulw", Underline},
    RtfControlWord{"ulwave", Underline},
    RtfControlWord{"xe", SkipGroup},
    RtfControlWord{"xmlnstbl", SkipGroup},
};

// The lookup below bisects the table, so a word out of place could be missed silently; this check
// turns the slip into a build error. A word that begins another comes before it: "f" before
// "falt", "ul" before "uld". Equal neighbours pass the check, and the search would then find the
// first of them.
static_assert(std::ranges::is_sorted(kControlWords, {}, &RtfControlWord::word));

struct CharsetEntry {
    int charset;
    int codePage;
};

constexpr std::array kCharsets = {
    CharsetEntry{0, 1252},   CharsetEntry{128, 932},  CharsetEntry{129, 949},  CharsetEntry{134, 936},
    CharsetEntry{136, 950},  CharsetEntry{161, 1253}, CharsetEntry{162, 1254}, CharsetEntry{163, 1258},
    CharsetEntry{177, 1255}, CharsetEntry{178, 1256}, CharsetEntry{186, 1257}, CharsetEntry{204, 1251},
    CharsetEntry{222, 874},  CharsetEntry{238, 1250},
};

}  // namespace

// The match is exact and case-sensitive: "B" is not "b". The pointer leads into the constant
// table, so it stays valid and the caller does not own it.
const RtfControlWord* FindRtfControlWord(std::string_view word)
{
    const auto* it = std::ranges::lower_bound(kControlWords, word, {}, &RtfControlWord::word);
    // lower_bound stops at the first entry not less than the word, which need not be equal: "bol"
    // lands on "bullet". Hence the second comparison, made only after the end check, since a word
    // beyond the last entry has nothing to compare with.
    return it != kControlWords.end() && it->word == word ? it : nullptr;
}

std::optional<int> CharsetCodePage(int charset)
{
    const auto* it = std::ranges::find(kCharsets, charset, &CharsetEntry::charset);
    if (it == kCharsets.end())
        return std::nullopt;
    return it->codePage;
}

}  // namespace teplo
