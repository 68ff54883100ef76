#include "base/figure_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace teplo {
namespace {

// The significant digits of |value| rounded to `digits`, trailing zeros dropped, and the decimal
// exponent of the first: |value| = d1,d2d3… × 10^exponent. to_chars writes as in the C locale.
struct Digits {
    std::string digits;
    int exponent = 0;
};

Digits SignificantDigits(double value, int digits)
{
    char buffer[64];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, digits - 1);
    const std::string_view text(buffer, static_cast<std::size_t>(written.ptr - buffer));
    const std::size_t e = text.find('e');
    Digits result;
    result.digits += text[0];
    if (e > 2)
        result.digits.append(text.substr(2, e - 2));
    const std::size_t from = e + (text[e + 1] == '+' ? 2 : 1);
    std::from_chars(text.data() + from, text.data() + text.size(), result.exponent);
    while (result.digits.size() > 1 && result.digits.back() == '0')
        result.digits.pop_back();
    return result;
}

}  // namespace

std::string FigureText(double value, char separator, int digits)
{
    if (std::isnan(value))
        return "нет числа";
    if (std::isinf(value))
        return value > 0 ? "∞" : "-∞";
    if (value == 0)
        return "0";  // no "-0"
    digits = std::clamp(digits, 1, 17);
    const Digits d = SignificantDigits(value, digits);
    const int kept = static_cast<int>(d.digits.size());
    std::string out = value < 0 ? "-" : "";
    if (d.exponent >= digits || d.exponent < -4) {
        out += d.digits[0];
        if (kept > 1)
            out += separator + d.digits.substr(1);
        return out + 'E' + std::to_string(d.exponent);
    }
    if (d.exponent < 0)
        return out + '0' + separator + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
    const auto whole = static_cast<std::size_t>(d.exponent + 1);
    if (d.digits.size() <= whole)
        return out + d.digits + std::string(whole - d.digits.size(), '0');
    return out + d.digits.substr(0, whole) + separator + d.digits.substr(whole);
}

double RoundedToDigits(double value, int digits)
{
    if (!std::isfinite(value) || value == 0)
        return value;
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific,
                                       std::clamp(digits, 1, 17) - 1);
    double rounded = value;
    std::from_chars(buffer, written.ptr, rounded);
    return rounded;
}

}  // namespace teplo
