#pragma once
// Failures the engine raises to its callers. Everything else is reported through results.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace teplo {

// A text of the user's quoted in a failure message: a name or a number can be as long
// as the expression, so a long one is cut (between characters) rather than shown whole.
inline std::string QuotedInMessage(std::string_view text)
{
    constexpr std::size_t kShown = 40;
    if (text.size() <= kShown)
        return "\"" + std::string(text) + "\"";
    std::size_t cut = kShown;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return "\"" + std::string(text.substr(0, cut)) + "…\"";
}

class EngineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A number text that cannot be converted to a double.
class ConversionError : public EngineError {
public:
    using EngineError::EngineError;
};

// An operation or function whose result is not a finite double.
class ArithmeticError : public EngineError {
public:
    using EngineError::EngineError;
};

// A name of a compiled expression that has no value to put in its place: a parameter
// the table no longer holds, or a variable given no value.
class MissingParameterError : public EngineError {
public:
    using EngineError::EngineError;
};

} // namespace teplo
