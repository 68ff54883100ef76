// The figures the program adds, written one way: at most six significant digits, the separator
// given, positional while the digits reach and the letter form of the Real form past them.

#include "base/figure_text.h"
#include "engine/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace teplo {
namespace {

struct FigureCase {
    double value;
    const char* text;
};

TEST(FigureText, OneFormForEveryMagnitude)
{
    const FigureCase cases[] = {
        {410018608884978, "4,10019E14"},  // a growth factor
        {9.22673302821981e150, "9,22673E150"},
        {5e-16, "5E-16"},
        {6.25e-05, "6,25E-5"},
        {-2.84217e-16, "-2,84217E-16"},
        {0.0001, "0,0001"},
        {0.000123456789, "0,000123457"},
        {0.1, "0,1"},
        {1.0 / 3, "0,333333"},
        {2, "2"},
        {1.4, "1,4"},
        {123456, "123456"},
        {123456.7, "123457"},
        {999999.4, "999999"},
        {999999.5, "1E6"},  // rounded to six digits it is a seventh
        {1234567, "1,23457E6"},
        {-0.818181818181818, "-0,818182"},
        {1e300, "1E300"},
        {0, "0"},
        {-0.0, "0"},
        {HUGE_VAL, "∞"},
        {-HUGE_VAL, "-∞"},
        {std::numeric_limits<double>::quiet_NaN(), "нет числа"},
    };
    for (const FigureCase& c : cases)
        EXPECT_EQ(FigureText(c.value, ','), c.text) << c.value;
    EXPECT_EQ(FigureText(6.25e-05, '.'), "6.25E-5");
    EXPECT_EQ(FigureText(1118375.2, ',', 8), "1118375,2");
    EXPECT_EQ(FigureText(1118375.2, ',', 7), "1118375");
}

// With fifteen digits it is the Real form, the layer's own digits.
TEST(FigureText, FifteenDigitsAreTheRealForm)
{
    for (double value : {1118375.41250001, 0.1 + 0.2, 1e15, 123456789012345.0, 1e-5, 0.001, -2.5e-7, 7.0})
        EXPECT_EQ(FigureText(value, ',', 15), RealForm(value, ',')) << value;
    EXPECT_EQ(RoundedToDigits(1118375.41250001, 6), 1118380);
    EXPECT_EQ(RoundedToDigits(-0.818181818181818, 3), -0.818);
}

}  // namespace
}  // namespace teplo
