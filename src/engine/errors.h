#pragma once
// Failures the engine raises to its callers. Everything else is reported through results.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <new>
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

// What went wrong, for every caller to choose by, as the evaluation codes are chosen by;
// no caller reads a failure's text but to show it.
enum class FailureKind : std::uint8_t {
    DivisionByZero,
    Overflow,          // a result too large for a double
    Undefined,         // an operation without a defined result
    BadArgument,       // an argument the operation does not take
    Conversion,        // a number text that cannot be converted
    MissingParameter,  // a name with no value to put in its place
    Memory,            // memory that could not be had
    SingularSystem,    // a system of a layer without a unique solution
};

// A failure as it reaches a caller: its kind and the text the user is shown.
struct Failure {
    FailureKind kind;
    std::string text;
};

class EngineError : public std::runtime_error {
public:
    EngineError(FailureKind kind, const std::string& text) : std::runtime_error(text), kind_(kind) {}
    FailureKind kind() const { return kind_; }

private:
    FailureKind kind_;
};

// A number text that cannot be converted to a double.
class ConversionError : public EngineError {
public:
    explicit ConversionError(const std::string& text) : EngineError(FailureKind::Conversion, text) {}
};

// What an arithmetic failure of that kind says, and the mark its message ends with; empty for a
// kind that is not arithmetic.
struct ArithmeticText {
    std::string_view reason;
    std::string_view stop;
};
inline ArithmeticText ArithmeticTextOf(FailureKind kind)
{
    switch (kind) {
    case FailureKind::DivisionByZero:
    case FailureKind::SingularSystem: return {"деление на ноль", "!"};
    case FailureKind::Overflow: return {"результат операции слишком велик", "."};
    case FailureKind::Undefined: return {"операция не имеет определённого результата", "."};
    default: return {};
    }
}

// The message of an arithmetic failure, as the windows show it: "Ошибка: деление на ноль!".
inline std::string ArithmeticMessage(FailureKind kind)
{
    const ArithmeticText text = ArithmeticTextOf(kind);
    return "Ошибка: " + std::string(text.reason) + std::string(text.stop);
}

// An operation or function whose result is not a finite double, or a division by zero, with the
// message of its kind.
class ArithmeticError : public EngineError {
public:
    explicit ArithmeticError(FailureKind kind) : EngineError(kind, ArithmeticMessage(kind)) {}
};

// A name of a compiled expression that has no value to put in its place: a parameter
// the table no longer holds, or a variable given no value.
class MissingParameterError : public EngineError {
public:
    explicit MissingParameterError(const std::string& text) : EngineError(FailureKind::MissingParameter, text) {}
};

// The failure a caught exception tells: an engine error's own kind, Memory for memory that could
// not be had, BadArgument for anything else.
inline Failure FailureOf(const std::exception& e)
{
    if (const auto* engine = dynamic_cast<const EngineError*>(&e))
        return {engine->kind(), e.what()};
    if (dynamic_cast<const std::bad_alloc*>(&e) || dynamic_cast<const std::length_error*>(&e))
        return {FailureKind::Memory, e.what()};
    return {FailureKind::BadArgument, e.what()};
}

}  // namespace teplo
