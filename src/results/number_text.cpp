#include "results/number_text.h"

#include <algorithm>
#include <charconv>

namespace teplo {
namespace {

// to_chars writes as printf does in the C locale, whatever locale the C library was given (a
// window's application object sets it from the environment): the separator is ours alone.
template <class... Format>
std::string Written(double value, Format... format)
{
    char buffer[400];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value, format...).ptr);
}

std::string WithSeparator(std::string text, char separator)
{
    std::replace(text.begin(), text.end(), '.', separator);
    return text;
}

}  // namespace

std::string FixedForm(double value, int decimals, char separator)
{
    std::string text = Written(value, std::chars_format::fixed, std::clamp(decimals, 0, 30));
    if (text.starts_with('-') && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    return WithSeparator(text, separator);
}

std::string ExponentForm(double value, int decimals, char separator)
{
    if (value == 0)
        return "0";  // no "0,0e+00", no "-0"
    std::string text = Written(value, std::chars_format::scientific, std::clamp(decimals, 0, 17));
    std::replace(text.begin(), text.end(), 'e', 'E');
    return WithSeparator(text, separator);
}

}  // namespace teplo
