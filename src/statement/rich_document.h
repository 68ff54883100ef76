#pragma once
// A rich-text document as the statement panel shows it: paragraphs of runs, each
// run a stretch of UTF-8 text in one character format.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace teplo {

// A line break inside a paragraph (U+2028), as a rich-text view keeps it.
inline constexpr std::string_view kLineSeparator = "\xE2\x80\xA8";

struct RgbColor {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const RgbColor&, const RgbColor&) = default;
};

inline constexpr double kDefaultFontSize = 12;  // points

struct RunFormat {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    double fontSize = kDefaultFontSize;  // points
    std::optional<RgbColor> color;       // none: the view's own text colour
    friend bool operator==(const RunFormat&, const RunFormat&) = default;
};

struct TextRun {
    std::string text;
    RunFormat format;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

enum class ParagraphAlignment { Left, Center, Right, Justify };

struct Paragraph {
    std::vector<TextRun> runs;  // never an empty run; neighbours differ in format
    ParagraphAlignment alignment = ParagraphAlignment::Left;
    RunFormat markFormat;  // the format at the paragraph's end: an empty one's only format

    std::string Text() const;
    // Appends to the last run when the format is the same, else as a new run.
    void Append(std::string_view text, const RunFormat& format);
};

struct RichDocument {
    std::vector<Paragraph> paragraphs;
};

}  // namespace teplo
