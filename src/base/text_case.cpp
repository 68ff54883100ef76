#include "base/text_case.h"

#include <algorithm>

namespace teplo {
namespace {

// Upper-case Cyrillic in UTF-8: А..П = D0 90..9F, Р..Я = D0 A0..AF, Ё = D0 81.
// Their lower-case twins: а..п = D0 B0..BF, р..я = D1 80..8F, ё = D1 91.
void AppendFolded(std::string& out, unsigned char lead, unsigned char next)
{
    if (lead == 0xD0 && next >= 0x90 && next <= 0x9F) {
        out += '\xD0';
        out += static_cast<char>(next + 0x20);
    } else if (lead == 0xD0 && next >= 0xA0 && next <= 0xAF) {
        out += '\xD1';
        out += static_cast<char>(next - 0x20);
    } else if (lead == 0xD0 && next == 0x81) {
        out += "\xD1\x91";
    } else {
        out += static_cast<char>(lead);
        out += static_cast<char>(next);
    }
}

}  // namespace

std::string FoldCase(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 'A' && c <= 'Z') {
            out += static_cast<char>(c - 'A' + 'a');
        } else if (c == 0xD0 && i + 1 < text.size()) {
            AppendFolded(out, c, static_cast<unsigned char>(text[++i]));
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) { return FoldCase(a) == FoldCase(b); }

bool ContainsIgnoringCase(const std::vector<std::string>& list, std::string_view text)
{
    const std::string folded = FoldCase(text);
    return std::any_of(list.begin(), list.end(), [&](const std::string& item) { return FoldCase(item) == folded; });
}

}  // namespace teplo
