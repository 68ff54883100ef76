#include "engine/numbers.h"

#include "engine/errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace teplo {
namespace {

// Written with ',' and turned to the separator under test.
std::string WithSeparator(std::string text, char separator)
{
    // Every comma is replaced, so the text may use it only as the decimal separator.
    std::replace(text.begin(), text.end(), ',', separator);
    return text;
}

class NumbersTest : public ::testing::TestWithParam<char> {
protected:
    void SetUp() override { SetDecimalSeparator(GetParam()); }
    // Without this the point would stay in force for later tests, among them the one that expects
    // the comma as the default.
    void TearDown() override { SetDecimalSeparator(','); }
    std::string Sep(const std::string& commaText) const { return WithSeparator(commaText, GetParam()); }
};

INSTANTIATE_TEST_SUITE_P(BothSeparators, NumbersTest, ::testing::Values(',', '.'));

TEST(DecimalSeparatorTest, DefaultsToComma) { EXPECT_EQ(DecimalSeparator(), ','); }

// The value and its expected form, always written with a comma; Sep turns it to the separator
// under test.
struct RealFormCase {
    double value;
    const char* commaText;
};

// Positional from 1E-4 up to just below 1E15, exponential outside: 0.00015 stays "0,00015" while
// 0.000015 becomes "1,5E-5". Digits past the fifteenth are rounded, so 1234567890123456 ends in
// 346E15, and negative zero loses its sign.
const RealFormCase kRealForms[] = {
    {0.0, "0"},
    {-0.0, "0"},
    {10, "10"},
    {0.3, "0,3"},
    {1e-4, "0,0001"},
    {1e-5, "1E-5"},
    {123456789012345.0, "123456789012345"},
    {1e15, "1E15"},
    {-2.5e-7, "-2,5E-7"},
    {-1, "-1"},
    {100, "100"},
    {123.456, "123,456"},
    {0.001, "0,001"},
    {0.00015, "0,00015"},
    {0.000015, "1,5E-5"},
    {0.1 + 0.2, "0,3"},
    {1.0 / 3, "0,333333333333333"},
    {2.0 / 3, "0,666666666666667"},
    {-1234.5678, "-1234,5678"},
    {1234567890123456.0, "1,23456789012346E15"},
    {1e100, "1E100"},
    {-3.5e21, "-3,5E21"},
    {std::numeric_limits<double>::denorm_min(), "4,94065645841247E-324"},
};

TEST_P(NumbersTest, RealFormWritesFifteenDigitsPositionalOrExponential)
{
    for (const RealFormCase& c : kRealForms) {
        EXPECT_EQ(RealForm(c.value, GetParam()), Sep(c.commaText)) << c.commaText;
        EXPECT_EQ(RealForm(c.value), Sep(c.commaText)) << "with the program's separator: " << c.commaText;
    }
}

TEST_P(NumbersTest, RealFormReadsBackAsTheRoundedValue)
{
    for (const RealFormCase& c : kRealForms) {
        const double back = TokenToDouble(RealForm(c.value));
        // Writing drops digits, so reading gives the rounded value and not the original: 0.1 + 0.2
        // is written "0,3" and read as 0.3. Writing that again must change nothing.
        EXPECT_EQ(back, RoundTo15(c.value)) << c.commaText;
        EXPECT_EQ(RealForm(back), RealForm(c.value)) << c.commaText;
    }
}

TEST_P(NumbersTest, NextToTheLargestDoubleTheRoundedFormIsOutOfRange)
{
    const double largest = std::numeric_limits<double>::max();
    EXPECT_EQ(RealForm(largest), Sep("1,79769313486232E308"));
    // The largest double is about 1.7976931348623157E308. Its fifteenth digit rounds up to
    // 1.79769313486232E308, which no double reaches, so the text can be written but not converted.
    EXPECT_THROW(RoundTo15(largest), ConversionError);
    EXPECT_THROW(RoundTo15(-largest), ConversionError);
    // Fourteen digits leave nothing to round, so this value close to the limit comes back
    // unchanged.
    EXPECT_EQ(RoundTo15(1.7976931348623e308), 1.7976931348623e308);
}

TEST_P(NumbersTest, ShortestFormReadsBackToTheSameDouble)
{
    EXPECT_EQ(ShortestForm(0.1, GetParam()), Sep("0,1"));
    EXPECT_EQ(ShortestForm(-2.5e-7, GetParam()), Sep("-2,5e-07"));
    EXPECT_EQ(ShortestForm(10, GetParam()), "10");
    const double samples[] = {
        0.1 + 0.2,           1.0 / 3, std::nextafter(1.0, 2.0), 5e-324, std::numeric_limits<double>::max(), -0.0,
        123456789012345678.0};
    for (double v : samples) {
        const std::string text = ShortestForm(v, GetParam());
        const std::optional<double> back = ReadReal(text, GetParam());
        ASSERT_TRUE(back.has_value()) << text;
        EXPECT_EQ(std::signbit(*back), std::signbit(v)) << text;
        EXPECT_EQ(*back, v) << text;
    }
}

TEST(RoundTo15Test, DropsDigitsBeyondTheFifteenth)
{
    // Shows that there is something to drop: the sum is 0.30000000000000004 as a double.
    EXPECT_NE(0.1 + 0.2, 0.3);
    EXPECT_EQ(RoundTo15(0.1 + 0.2), 0.3);
    EXPECT_EQ(RoundTo15(1.0 / 3), 0.333333333333333);
    EXPECT_EQ(RoundTo15(-2.5e-7), -2.5e-7);
    EXPECT_EQ(RoundTo15(1e-300), 1e-300);
}

// An empty value means that the conversion must throw.
struct ConversionCase {
    const char* text;
    std::optional<double> value;
};

TEST_P(NumbersTest, TokenConversionAcceptsEitherSeparatorAndTheRealForm)
{
    const ConversionCase cases[] = {
        {"0,5", 0.5}, {"0.5", 0.5},  {"-2,5E-7", -2.5e-7}, {"1E15", 1e15}, {"1e-5", 1e-5}, {"+3", 3.0}, {"5,", 5.0},
        {",5", 0.5},  {"1E400", {}}, {"1E-400", 0.0},      {",", {}},      {".", {}},      {"", {}},    {"-", {}},
        {"x", {}},    {"1,2,3", {}}, {"1,2.3", {}},        {"1E", {}},     {"E5", {}},     {"1E+", {}}, {" 1", {}},
        {"1 ", {}},   {"inf", {}},   {"0x10", {}},         {"--1", {}},    {"1E5,5", {}},
    };
    for (const ConversionCase& c : cases) {
        if (c.value) {
            EXPECT_EQ(TokenToDouble(c.text), *c.value) << c.text;
        } else {
            EXPECT_THROW(TokenToDouble(c.text), ConversionError) << c.text;
        }
    }
}

TEST_P(NumbersTest, EntriesReadOnlyTheProgramSeparatorWithBlanksAround)
{
    // The separator not in force. An entry written with it is refused unless it is passed
    // explicitly, as in the last line.
    const char other = GetParam() == ',' ? '.' : ',';
    EXPECT_EQ(ReadReal(Sep(" 2,5 ")), 2.5);
    EXPECT_EQ(ReadReal(Sep("-1,5E-3")), -1.5e-3);
    EXPECT_EQ(ReadReal("10"), 10.0);
    EXPECT_EQ(ReadReal(WithSeparator("2,5", other)), std::nullopt);
    EXPECT_EQ(ReadReal(""), std::nullopt);
    EXPECT_EQ(ReadReal("   "), std::nullopt);
    EXPECT_EQ(ReadReal(Sep("1 ,5")), std::nullopt);
    // Overflow gives an empty result here, where the token conversion throws.
    EXPECT_EQ(ReadReal("1e999"), std::nullopt);
    EXPECT_EQ(ReadReal(Sep("2,5"), other), std::nullopt);
    EXPECT_EQ(ReadReal(WithSeparator("2,5", other), other), 2.5);
}

TEST(ReadInt32Test, WholeNumbersWithinThe32BitRange)
{
    const struct {
        const char* text;
        std::optional<std::int32_t> value;
    } cases[] = {
        {"42", 42},
        {"+5", 5},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"2147483647", std::numeric_limits<std::int32_t>::max()},
        {"2147483648", {}},
        {"-2147483649", {}},
        {"99999999999999999999", {}},
        {"", {}},
        {"-", {}},
        {"1,0", {}},
        {"1.0", {}},
        {" 5", {}},
        {"5 ", {}},
        {"1E3", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadInt32(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace teplo
