#pragma once
// Numbers written for a person to read on a picture or in a table, with the locale's
// separator: tick labels with the digits their step needs, values to a few significant digits.

#include <string>

namespace teplo {

// Fixed-point with `decimals` digits after the separator; never "-0".
std::string FixedForm(double value, int decimals, char separator);

// The exponent form with `decimals` digits after the separator, "1,50E+20", the letter the Real
// form writes; zero is "0".
std::string ExponentForm(double value, int decimals, char separator);

}  // namespace teplo
