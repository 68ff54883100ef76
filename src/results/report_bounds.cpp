/*
 * Cuts texts and the statement by characters, not bytes, so that a UTF-8 sequence is not split.
 * Both cuts count the characters first and keep the full count, for the note in the text or for
 * the caller.
 */
#include "results/report_bounds.h"

#include <algorithm>

namespace teplo {
namespace {

// UTF-8 bytes after a character's first have the form 10xxxxxx.
bool Continues(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The bytes of the first `count` characters.
std::size_t BytesOf(std::string_view text, std::size_t count)
{
    std::size_t bytes = 0;
    // For "яb" and count 1, byte 0 raises seen to 1, byte 1 is passed over, and byte 2 stops the
    // loop: 2 bytes. A shorter text gives its whole size.
    for (std::size_t seen = 0; bytes < text.size(); ++bytes)
        if (!Continues(text[bytes]) && seen++ == count)
            break;
    return bytes;
}

}  // namespace

std::size_t Characters(std::string_view text)
{
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return !Continues(c); }));
}

std::string ReportText(std::string_view text, std::size_t most)
{
    const std::size_t characters = Characters(text);
    if (characters <= most)
        return std::string(text);
    return std::string(text.substr(0, BytesOf(text, most))) + "… (показаны первые " + std::to_string(most) + " из " +
           std::to_string(characters) + " знаков)";
}

StatementValues ReportValues(StatementValues values)
{
    // The pointers lead into the by-value copy, so the caller's texts stay whole.
    for (std::string* text : {&values.L, &values.aa, &values.b, &values.f, &values.fi, &values.mu, &values.nu,
                              &values.Q0, &values.QL, &values.k0, &values.kL, &values.h0, &values.hL})
        *text = ReportText(*text, kMostReportText);
    return values;
}

std::size_t BoundStatement(RichDocument& document)
{
    // A paragraph's end counts as a character: empty lines take pages too.
    std::size_t characters = 0, left = kMostStatementCharacters, kept = 0;
    for (Paragraph& paragraph : document.paragraphs) {
        paragraph.markFormat.fontSize = std::min(paragraph.markFormat.fontSize, kMostStatementFontSize);
        std::size_t runs = 0;
        for (TextRun& run : paragraph.runs) {
            run.format.fontSize = std::min(run.format.fontSize, kMostStatementFontSize);
            const std::size_t count = Characters(run.text);
            characters += count;
            if (left > 0) {
                const std::size_t taken = std::min(count, left);
                run.text.resize(BytesOf(run.text, taken));
                left -= taken;
                ++runs;
            }
        }
        paragraph.runs.resize(runs);
        ++characters;
        // Once left is 0 at a paragraph's start it stays 0 and no later paragraph is kept, so the
        // kept ones are the first in a row and resize drops just the rest.
        if (runs > 0 || left > 0) {
            ++kept;
            left -= std::min<std::size_t>(left, 1);
        }
    }
    document.paragraphs.resize(kept);
    return characters;
}

}  // namespace teplo
