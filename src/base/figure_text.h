#pragma once
// The figures the program adds to what it shows (a growth factor, max |G|, a study's grid, an
// error, a stencil's operands) written one way: the separator given, at most `digits`
// significant digits with trailing zeros dropped, positional while the digits reach, and
// otherwise the letter form of the Real form, "6,25E-5", "4,10019E14".

#include <string>

namespace teplo {

inline constexpr int kFigureDigits = 6;

// Positional for 0,0001 ≤ |value| < 10^digits (as rounded), else d,ddd…E[-]x; "0" for zero,
// "∞" and "-∞", "нет числа" for NaN. digits in 1 … 17; with 15 it is the Real form itself.
std::string FigureText(double value, char separator, int digits = kFigureDigits);

// The value rounded to `digits` significant digits, as FigureText shows it.
double RoundedToDigits(double value, int digits);

}  // namespace teplo
