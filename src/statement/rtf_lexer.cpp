#include "statement/rtf_lexer.h"

#include <algorithm>

namespace teplo {
namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c)
{
    if (IsDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

RtfToken RtfLexer::Next()
{
    if (pos_ >= bytes_.size())
        return {};
    const char c = bytes_[pos_++];
    RtfToken token;
    switch (c) {
    case '{': token.kind = RtfToken::Kind::GroupOpen; break;
    case '}': token.kind = RtfToken::Kind::GroupClose; break;
    case '\\': return AfterBackslash();
    default: token.kind = RtfToken::Kind::Byte; token.byte = static_cast<unsigned char>(c);
    }
    return token;
}

RtfToken RtfLexer::AfterBackslash()
{
    if (pos_ >= bytes_.size())
        return {};
    if (IsLetter(bytes_[pos_]))
        return ControlWord();
    if (bytes_[pos_] == '\'') {
        ++pos_;
        return HexByte();
    }
    RtfToken token;
    token.kind = RtfToken::Kind::ControlSymbol;
    token.byte = static_cast<unsigned char>(bytes_[pos_++]);
    return token;
}

RtfToken RtfLexer::ControlWord()
{
    const std::size_t start = pos_;
    while (pos_ < bytes_.size() && IsLetter(bytes_[pos_]))
        ++pos_;
    RtfToken token;
    token.kind = RtfToken::Kind::ControlWord;
    token.word = bytes_.substr(start, pos_ - start);
    // A minus is a sign only before a digit: "\fs-x" is a word without a parameter, and the hyphen
    // stays as text.
    const bool negative = At('-') && pos_ + 1 < bytes_.size() && IsDigit(bytes_[pos_ + 1]);
    if (negative || (pos_ < bytes_.size() && IsDigit(bytes_[pos_]))) {
        pos_ += negative ? 1 : 0;
        token.hasParameter = true;
        token.parameter = negative ? -Parameter() : Parameter();
    }
    // One space ends the word and belongs to it; a second one is text.
    if (At(' '))
        ++pos_;
    if (token.word == "bin" && token.hasParameter)
        SkipBinary(token.parameter);
    return token;
}

std::int32_t RtfLexer::Parameter()
{
    std::int64_t value = 0;
    while (pos_ < bytes_.size() && IsDigit(bytes_[pos_])) {
        // Capping at each step keeps the product within 64 bits however many digits follow.
        value = std::min<std::int64_t>(value * 10 + (bytes_[pos_] - '0'), kMaxRtfParameter);
        ++pos_;
    }
    return static_cast<std::int32_t>(value);
}

// Two hex digits give a byte; anything short of that is dropped as a symbol.
RtfToken RtfLexer::HexByte()
{
    RtfToken token;
    token.kind = RtfToken::Kind::ControlSymbol;
    token.byte = '\'';
    // On failure only \' is consumed, and what follows is read as ordinary tokens. In \'e9 the
    // value is 14 * 16 + 9 = 233.
    if (pos_ + 1 >= bytes_.size())
        return token;
    const int high = HexValue(bytes_[pos_]);
    const int low = HexValue(bytes_[pos_ + 1]);
    if (high < 0 || low < 0)
        return token;
    pos_ += 2;
    token.kind = RtfToken::Kind::HexByte;
    token.byte = static_cast<unsigned char>(high * 16 + low);
    return token;
}

// The bytes of \binN are data, braces and backslashes included.
void RtfLexer::SkipBinary(std::int32_t count)
{
    // A count larger than the rest of the input stops at its end.
    if (count > 0)
        pos_ += std::min<std::size_t>(static_cast<std::size_t>(count), bytes_.size() - pos_);
}

}  // namespace teplo
