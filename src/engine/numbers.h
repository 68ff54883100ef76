#pragma once
// Numbers as text: the program's decimal separator, the Real form in which every
// double is shown, written or handed to the engine, and the one conversion back.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace teplo {

// The user's decimal separator, set once at program start (and by tests).
char DecimalSeparator();
void SetDecimalSeparator(char separator);

// The double rounded to 15 significant digits, trailing zeros dropped; positional
// for decimal exponents -3..15, otherwise d[,ddd]E[-]x.
std::string RealForm(double value, char separator);
inline std::string RealForm(double value) { return RealForm(value, DecimalSeparator()); }

// The shortest text that reads back to the same double (std::to_chars), with the separator
// for the decimal point: for data written out whole, where 15 digits would lose bits.
// Writes into out (at least kShortestFormSize characters) and returns the end.
constexpr std::size_t kShortestFormSize = 32;
char* WriteShortest(char* out, double value, char separator);
std::string ShortestForm(double value, char separator);

// What a number text may look like.
struct NumberSyntax {
    char separator = ',';       // the decimal separator accepted...
    bool anySeparator = false;  // ...or both ',' and '.'
    bool blanksAround = false;  // blanks allowed at both ends
};

// The one conversion from number text to double: an optional sign, digits with at
// most one separator (at least one digit), an optional exponent (E or e, optional
// sign, digits). Fails on anything else and on values beyond the double range.
std::optional<double> ParseReal(std::string_view text, const NumberSyntax& syntax);

// A token of an expression, no blanks. Either separator reads: the checks accept
// both, and parameter values keep the comma whatever the locale. Raises ConversionError.
double TokenToDouble(std::string_view token);

// An entry typed by the user: the locale's separator only, blanks allowed.
std::optional<double> ReadReal(std::string_view text, char separator);
inline std::optional<double> ReadReal(std::string_view text) { return ReadReal(text, DecimalSeparator()); }

// A whole decimal number with an optional sign within the signed 32-bit range.
std::optional<std::int32_t> ReadInt32(std::string_view text);

// The value as the engine reads an operand: through its Real form. Next to the
// largest double the 15 digits round beyond the double range: ConversionError.
double RoundTo15(double value);

}  // namespace teplo
