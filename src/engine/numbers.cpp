#include "engine/numbers.h"

#include "engine/errors.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace teplo {

namespace {

// Shared by the whole process: changing it alters how TokenToDouble reads from then on.
char g_separator = ',';

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Roughly log10 of a number in from_chars form; only its sign matters, to tell an
// overflow from an underflow, which both lie hundreds of decades away from zero.
long long RoughDecimalExponent(std::string_view plain)
{
    std::size_t i = plain.empty() || plain[0] != '-' ? 0 : 1;
    long long magnitude = 0;
    bool seenNonZero = false;
    for (; i < plain.size() && IsDigit(plain[i]); ++i) {
        // Leading zeros add nothing: "00120" gives 3.
        seenNonZero = seenNonZero || plain[i] != '0';
        if (seenNonZero)
            ++magnitude;
    }
    // Only zeros directly after the point count, each lowering the result: "0.001e-400" gives -2
    // here and -402 in the end.
    if (i < plain.size() && plain[i] == '.')
        for (++i; !seenNonZero && i < plain.size() && IsDigit(plain[i]); ++i) {
            seenNonZero = plain[i] != '0';
            if (!seenNonZero)
                --magnitude;
        }
    std::size_t epos = plain.find('e');
    if (epos != std::string_view::npos) {
        std::string_view ex = plain.substr(epos + 1);
        bool negative = !ex.empty() && ex[0] == '-';
        if (!ex.empty() && (ex[0] == '-' || ex[0] == '+'))
            ex.remove_prefix(1);
        long long exponent = 0;
        // The cap keeps an exponent of many digits from overflowing long long while staying far
        // beyond the range of a double.
        for (char c : ex)
            exponent = std::min(exponent * 10 + (c - '0'), 1000000000LL);
        magnitude += negative ? -exponent : exponent;
    }
    return magnitude;
}

}  // namespace

char DecimalSeparator() { return g_separator; }

void SetDecimalSeparator(char separator) { g_separator = separator; }

// The caller provides kShortestFormSize characters at out; no terminating zero is written, and the
// returned pointer marks the end.
char* WriteShortest(char* out, double value, char separator)
{
    char* const end = std::to_chars(out, out + kShortestFormSize, value).ptr;
    if (separator != '.')
        std::replace(out, end, '.', separator);
    return end;
}

std::string ShortestForm(double value, char separator)
{
    char buf[kShortestFormSize];
    return std::string(buf, WriteShortest(buf, value, separator));
}

std::string RealForm(double value, char separator)
{
    if (value == 0)
        return "0";
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";

    // d.dddddddddddddde±x, exactly rounded to 15 significant digits.
    char buf[40];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
    std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
    std::size_t epos = sci.find('e');
    std::string digits;
    digits += sci[0];
    digits.append(sci.substr(2, epos - 2));
    int exp10 = 0;
    std::from_chars(sci.data() + epos + (sci[epos + 1] == '+' ? 2 : 1), sci.data() + sci.size(), exp10);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    const int k = static_cast<int>(digits.size());
    const int e = exp10 + 1;  // value = 0.d1d2...dk * 10^e
    std::string out;
    if (value < 0)
        out += '-';
    if (e >= 1 && e <= 15) {
        if (k <= e) {
            out += digits;
            out.append(static_cast<std::size_t>(e - k), '0');
        } else {
            out.append(digits, 0, static_cast<std::size_t>(e));
            out += separator;
            out.append(digits, static_cast<std::size_t>(e));
        }
    } else if (e >= -3 && e <= 0) {
        out += '0';
        out += separator;
        out.append(static_cast<std::size_t>(-e), '0');
        out += digits;
    } else {
        out += digits[0];
        if (k > 1) {
            out += separator;
            out.append(digits, 1);
        }
        out += 'E';
        out += std::to_string(e - 1);
    }
    return out;
}

// The whole text must be one number, otherwise the result is empty. Digits may be missing on one
// side of the separator but not on both, and an exponent mark needs digits after it: ".5" and "5."
// pass with a point as separator, "." and "1e" do not.
std::optional<double> ParseReal(std::string_view text, const NumberSyntax& syntax)
{
    std::size_t i = 0, end = text.size();
    if (syntax.blanksAround) {
        while (i < end && text[i] == ' ')
            ++i;
        while (end > i && text[end - 1] == ' ')
            --end;
    }
    // Rebuilt in the form std::from_chars reads: no '+', '.' as separator.
    std::string plain;
    plain.reserve(end - i);
    if (i < end && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-')
            plain += '-';
        ++i;
    }
    int mantissaDigits = 0;
    while (i < end && IsDigit(text[i])) {
        plain += text[i++];
        ++mantissaDigits;
    }
    if (i < end && (text[i] == syntax.separator || (syntax.anySeparator && (text[i] == ',' || text[i] == '.')))) {
        plain += '.';
        ++i;
        while (i < end && IsDigit(text[i])) {
            plain += text[i++];
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0)
        return std::nullopt;
    if (i < end && (text[i] == 'e' || text[i] == 'E')) {
        plain += 'e';
        ++i;
        if (i < end && (text[i] == '+' || text[i] == '-'))
            plain += text[i++];
        int exponentDigits = 0;
        while (i < end && IsDigit(text[i])) {
            plain += text[i++];
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return std::nullopt;
    }
    // Catches whatever the grammar did not consume, such as a second separator or a trailing
    // letter.
    if (i != end)
        return std::nullopt;

    double value = 0;
    auto res = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // std::from_chars gives the same code for too large and too small and stores no value, so the
    // rough exponent decides: "1e400" gives 401 and is refused, "1e-400" gives -399 and becomes
    // zero.
    if (res.ec == std::errc::result_out_of_range) {
        // Too small is not an error: the value underflows to zero. Too large is.
        if (RoughDecimalExponent(plain) > 0)
            return std::nullopt;
        // The sign survives the underflow: "-1e-400" becomes -0.0.
        return plain[0] == '-' ? -0.0 : 0.0;
    }
    if (res.ec != std::errc() || res.ptr != plain.data() + plain.size())
        return std::nullopt;
    return value;
}

double TokenToDouble(std::string_view token)
{
    auto value = ParseReal(token, NumberSyntax{DecimalSeparator(), true, false});
    if (!value)
        throw ConversionError(QuotedInMessage(token) + " не является допустимым числом.");
    return *value;
}

std::optional<double> ReadReal(std::string_view text, char separator)
{
    return ParseReal(text, NumberSyntax{separator, false, true});
}

std::optional<std::int32_t> ReadInt32(std::string_view text)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // Refuses an empty text and a sign alone.
    if (i == text.size())
        return std::nullopt;
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (!IsDigit(text[i]))
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
        // Testing after each digit keeps value far from overflow. The limit is one above the
        // largest int32 so that "-2147483648" gets through; the check after the sign is applied
        // refuses the same digits when positive.
        if (value > 2147483648LL)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// Rounds in decimal by writing and rereading the number: 0.1 + 0.2, held as 0.30000000000000004,
// comes back as 0.3. Negative zero becomes 0; an infinity or NaN raises ConversionError, because
// ParseReal does not accept the words RealForm writes for them.
double RoundTo15(double value) { return TokenToDouble(RealForm(value)); }

}  // namespace teplo
