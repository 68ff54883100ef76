#pragma once
// The tokens of RTF bytes. Every token but End consumes at least one byte, so a
// reader driven by it runs in time linear in the input whatever the input holds.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace teplo {

// Parameters beyond this are read as this (and their negatives likewise).
inline constexpr std::int32_t kMaxRtfParameter = 2147483647;

struct RtfToken {
    enum class Kind { End, GroupOpen, GroupClose, ControlWord, ControlSymbol, HexByte, Byte };
    Kind kind = Kind::End;
    std::string_view word;       // ControlWord: its letters
    bool hasParameter = false;   // ControlWord
    std::int32_t parameter = 0;  // ControlWord
    unsigned char byte = 0;      // ControlSymbol: the symbol; HexByte, Byte: the value
};

class RtfLexer {
public:
    explicit RtfLexer(std::string_view bytes) : bytes_(bytes) {}
    RtfToken Next();

private:
    RtfToken AfterBackslash();
    RtfToken ControlWord();
    RtfToken HexByte();
    std::int32_t Parameter();
    void SkipBinary(std::int32_t count);
    bool At(char c) const { return pos_ < bytes_.size() && bytes_[pos_] == c; }

    std::string_view bytes_;
    std::size_t pos_ = 0;
};

}  // namespace teplo
