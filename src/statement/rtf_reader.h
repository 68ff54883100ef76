#pragma once
// Our own reader of RTF documents: paragraphs and runs with bold, italic, underline,
// size and colour; \'xx in the document's or the font's code page (1251, 1252),
// \uN with its fallback skipped. Destinations it does not show are skipped whole.
// Any bytes are read without failure in time linear in their length.

#include "statement/rich_document.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace teplo {

// Groups nested deeper than this are read as braces only: their content is dropped.
inline constexpr int kMaxRtfGroupDepth = 512;

// \fsN is in half points; sizes are kept within 1..1638 points.
inline constexpr int kMinRtfHalfPoints = 2;
inline constexpr int kMaxRtfHalfPoints = 3276;

// Reading ends where the outermost group closes; bytes before its opening brace
// are ignored. Text after the last \par makes one more paragraph.
RichDocument ParseRtf(std::string_view bytes);

// None when the file cannot be read.
std::optional<RichDocument> ReadRtfFile(const std::filesystem::path& path);

}  // namespace teplo
