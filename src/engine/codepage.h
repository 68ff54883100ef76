#pragma once
// 8-bit code pages of the files the program reads and writes (Windows-1251 above
// all), converted to and from the UTF-8 texts it holds in memory.

#include <string>
#include <string_view>

namespace teplo {

inline constexpr int kCp1251 = 1251;
inline constexpr int kCp1252 = 1252;

// Bytes of an unknown code page above 0x7F, and bytes the code page leaves
// undefined, become U+FFFD.
std::string CodePageToUtf8(std::string_view bytes, int codePage);
// Characters the code page cannot hold become '?'; malformed UTF-8 likewise.
std::string Utf8ToCodePage(std::string_view utf8, int codePage);
void AppendCodePointUtf8(std::string& out, char32_t codePoint);
// Well-formed UTF-8 without surrogates or overlong forms.
bool IsValidUtf8(std::string_view text);

}  // namespace teplo
