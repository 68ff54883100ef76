#include "results/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace teplo {
namespace {

std::string WithSeparator(std::string text, char separator)
{
    std::replace(text.begin(), text.end(), '.', separator);
    return text;
}

}  // namespace

std::string FixedForm(double value, int decimals, char separator)
{
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", std::clamp(decimals, 0, 30), value);
    std::string text = buffer;
    if (text.starts_with('-') && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    return WithSeparator(text, separator);
}

std::string ShortNumber(double value, char separator, int digits)
{
    if (value == 0)
        return "0";  // no "-0"
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*g", std::clamp(digits, 1, 17), value);
    return WithSeparator(buffer, separator);
}

}  // namespace teplo
