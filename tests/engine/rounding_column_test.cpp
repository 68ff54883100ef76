// RoundTo15Column, on each of its roads, against the textual RoundTo15, by category of
// value. Values come in groups of four, most of them from one decade, so that the
// vector roads take them; the avx512 road meets groups of eight over two decades.

#include "engine/compiled_rounding.h"
#include "engine/compiled_rounding_column.h"
#include "engine/errors.h"
#include "engine/numbers.h"
#include "road_test.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace teplo {
namespace {

using Road = std::function<std::size_t(const double*, double*, std::size_t, std::uint32_t*)>;

// The hexadecimal form is exact, so two finite doubles give equal text only if they are the same,
// and -0.0 differs from 0.0. to_chars writes no closing zero, hence the string is built from the
// two ends of the range.
std::string Hex(double v)
{
    char buf[64];
    return {buf, std::to_chars(buf, buf + sizeof buf, v, std::chars_format::hex).ptr};
}

// The value, or the failure, that a rounding gives.
std::string Outcome(const std::function<double()>& round)
{
    // Turning a failure into text lets it be compared like a value: both roundings must fail on
    // the same input and with the same message. Other exceptions pass through.
    try {
        return Hex(round());
    } catch (const ConversionError& e) {
        return std::string("ConversionError: ") + e.what();
    }
}

// What the road gives for every value, the lanes it left rounded by RoundTo15Fast at
// their place, against RoundTo15; the mismatches, at most ten, and how many lanes the
// road left.
struct Comparison {
    std::vector<std::string> mismatches;
    std::size_t left = 0;
};

Comparison Compare(Road road, const std::vector<double>& values)
{
    // Filled with NaN, so that a lane which the road neither wrote nor reported shows up as a
    // mismatch wherever a number is expected.
    std::vector<double> out(values.size(), std::nan(""));
    // Room for every index, as a road may leave all its lanes.
    std::vector<std::uint32_t> left(values.size());
    const std::size_t leftCount = road(values.data(), out.data(), values.size(), left.data());
    std::vector<bool> isLeft(values.size());
    for (std::size_t k = 0; k < leftCount; ++k) {
        // The indices must rise strictly, so no lane is reported twice.
        EXPECT_TRUE(k == 0 || left[k] > left[k - 1]);
        isLeft[left[k]] = true;
    }
    Comparison c{{}, leftCount};
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double v = values[i];
        const std::string want = Outcome([v] { return RoundTo15(v); });
        // For a lane that was left, whatever the road put into out is ignored; the slower call
        // must supply the result, as it has to for a caller of the road.
        const std::string got = isLeft[i] ? Outcome([v] { return RoundTo15Fast(v); }) : Hex(out[i]);
        if (got != want && c.mismatches.size() < 10)
            c.mismatches.push_back(Hex(v) + ": " + want + " vs " + got + (isLeft[i] ? " (left)" : ""));
    }
    return c;
}

// A double from its text.
double Read(const std::string& text)
{
    // from_chars reads a point whatever the program's separator, and gives the double nearest to
    // the text.
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

std::string Digits(std::mt19937_64& gen, int count)
{
    // The first digit is never 0, so the number has exactly count significant digits and its
    // decade follows from the exponent alone.
    std::string d(1, static_cast<char>('1' + gen() % 9));
    for (int i = 1; i < count; ++i)
        d += static_cast<char>('0' + gen() % 10);
    return d;
}

// Four values of one decade at a time, from make(decade, lane), over the decades
// around the vector roads' and with both signs.
std::vector<double> InGroups(const std::function<double(int, int)>& make, int groupsPerDecade)
{
    // Each of the 27 decades gets groupsPerDecade groups of four, every second group negative. The
    // sign is the same within a group, so a group stays uniform.
    std::vector<double> values;
    for (int e = -10; e <= 16; ++e)
        for (int g = 0; g < groupsPerDecade; ++g)
            for (int lane = 0; lane < 4; ++lane)
                values.push_back((g % 2 ? -1 : 1) * make(e, lane));
    return values;
}

// Exact ties: sixteen significant digits ending in 5 that a double holds exactly,
// q * 2^-s with q odd and q * 5^s of sixteen digits (s = 15 - e).
std::vector<double> ExactTies(std::mt19937_64& gen)
{
    return InGroups(
        [&gen](int e, int) {
            const int s = 15 - e;
            if (s < 0 || s > 22)
                return 1e300;  // no such tie: beyond the vector roads
            const double five = std::pow(5.0, s);
            const auto low = static_cast<std::uint64_t>(std::ceil(1e15 / five));
            const auto high = static_cast<std::uint64_t>(std::floor(9.999999999999999e15 / five));
            std::uint64_t q = low + gen() % (high - low + 1);
            if (q % 2 == 0)
                q = q + 1 <= high ? q + 1 : q - 1;
            return std::ldexp(static_cast<double>(q), -s);
        },
        24);
}

// A kind of input and the function that makes its values. All draw from the generator passed in,
// so the order of the categories decides which values each one gets.
struct Category {
    const char* name;
    std::function<std::vector<double>(std::mt19937_64&)> values;
};

const std::vector<Category>& Categories()
{
    constexpr double kMax = std::numeric_limits<double>::max();
    static const std::vector<Category> categories = {
        {"random bits",
         [](std::mt19937_64& gen) {
             std::vector<double> v;
             for (int i = 0; i < 40'000; ++i)
                 v.push_back(std::bit_cast<double>(gen()));
             return v;
         }},
        {"each decade and its edges",
         [](std::mt19937_64& gen) {
             return InGroups(
                 [&gen](int e, int lane) {
                     const double bound = Read("1e" + std::to_string(e));
                     const double mantissa = 1 + static_cast<double>(gen() >> 11) * 0x1p-53 * 9;
                     switch (lane) {
                     case 0: return bound;
                     case 1: return std::nextafter(Read("1e" + std::to_string(e + 1)), 0.0);
                     case 2: return std::nextafter(bound, kMax);
                     default: return bound * mantissa < Read("1e" + std::to_string(e + 1)) ? bound * mantissa : bound;
                     }
                 },
                 200);
         }},
        {"near powers of ten",
         [](std::mt19937_64& gen) {
             std::vector<double> v;
             for (int e = -12; e <= 18; ++e)
                 for (int k = 0; k < 64; ++k) {
                     double x = Read("1e" + std::to_string(e));
                     for (int s = 0; s < static_cast<int>(gen() % 6); ++s)
                         x = std::nextafter(x, k % 2 ? kMax : 0.0);
                     v.push_back(x);
                 }
             return v;
         }},
        {"halves 0,5*d of 15-digit d",
         [](std::mt19937_64& gen) {
             return InGroups(
                 [&gen](int e, int) {
                     const std::string d = std::to_string(2 + gen() % 8) + Digits(gen, 14);
                     return 0.5 * Read(d + "e" + std::to_string(e - 14));
                 },
                 300);
         }},
        {"products d*d' of 15-digit d and d'",
         [](std::mt19937_64& gen) {
             return InGroups(
                 [&gen](int e, int) {
                     return Read("1." + Digits(gen, 14) + "e" + std::to_string(e)) * Read("1." + Digits(gen, 14));
                 },
                 300);
         }},
        {"exact ties", ExactTies},
        {"subnormal, zero, huge and near DBL_MAX",
         [](std::mt19937_64& gen) {
             std::vector<double> v = {0.0,
                                      -0.0,
                                      0.0,
                                      -0.0,
                                      std::numeric_limits<double>::denorm_min(),
                                      1e-310,
                                      4e-320,
                                      -2e-315,
                                      1e300,
                                      1e200,
                                      6.6e35,
                                      1e36,
                                      kMax,
                                      -kMax,
                                      1.7976931348623155e308,
                                      std::nextafter(kMax, 0.0),
                                      std::numeric_limits<double>::infinity(),
                                      std::nan(""),
                                      0x1p-26,
                                      0x1p119};
             for (int i = 0; i < 4000; ++i)
                 v.push_back(std::bit_cast<double>(gen() % 0x000FFFFFFFFFFFFFull) * (i % 2 ? 1 : -1));
             return v;
         }},
        {"four lanes of one decade",
         [](std::mt19937_64& gen) {
             return InGroups([&gen](int e, int) { return Read(Digits(gen, 17) + "e" + std::to_string(e - 16)); }, 400);
         }},
        {"lanes of a group each in a decade of its own",
         [](std::mt19937_64& gen) {
             std::vector<double> v;
             for (int i = 0; i < 20'000; ++i)
                 v.push_back(Read(Digits(gen, 16) + "e" + std::to_string(static_cast<int>(gen() % 24) - 24)));
             return v;
         }},
        {"small: any bits from 2^-1000 to 2^-26",
         [](std::mt19937_64& gen) {
             std::vector<double> v;
             for (int i = 0; i < 40'000; ++i) {
                 const auto exponent = static_cast<std::uint64_t>(1023 - 1000 + gen() % 975);
                 v.push_back(std::bit_cast<double>((gen() & 0x800FFFFFFFFFFFFFull) | exponent << 52));
             }
             return v;
         }},
        {"small: 15-digit decimals, their products and neighbours",
         [](std::mt19937_64& gen) {
             std::vector<double> v;
             for (int i = 0; i < 8'000; ++i) {
                 const double d = Read("1." + Digits(gen, 14) + "e-" + std::to_string(8 + gen() % 294));
                 v.insert(v.end(),
                          {d, d * Read("1." + Digits(gen, 14)), std::nextafter(d, 0.0), std::nextafter(d, 1.0)});
             }
             return v;
         }},
        {"small: eight lanes of one decade",
         [](std::mt19937_64& gen) {
             std::vector<double> v;
             for (int e = -302; e <= -8; ++e)
                 for (int g = 0; g < 16; ++g)
                     for (int lane = 0; lane < 8; ++lane)
                         v.push_back((g % 2 ? -1 : 1) * Read(Digits(gen, 17) + "e" + std::to_string(e - 16)));
             return v;
         }},
        {"small: near powers of ten",
         [](std::mt19937_64& gen) {
             std::vector<double> v;
             for (int e = -302; e <= -7; ++e)
                 for (int k = 0; k < 8; ++k) {
                     double x = Read("1e" + std::to_string(e));
                     for (int s = 0; s < static_cast<int>(gen() % 4); ++s)
                         x = std::nextafter(x, k % 2 ? kMax : 0.0);
                     v.push_back(x);
                 }
             return v;
         }},
        {"operands of the speed case late in a run",
         [](std::mt19937_64&) {
             std::vector<double> v;
             for (const double t : {10.0, 17.0, 17.5, 25.0, 40.0})
                 for (int i = 1; i < 2000; ++i)
                     v.push_back(0.5 * std::sin(i * 0.005) * std::exp(-t));
             return v;
         }},
        {"node values i*h",
         [](std::mt19937_64&) {
             std::vector<double> v;
             for (const double h : {10.0 / 20000, 10.0 / 1000000, 0.1, 1.0 / 3, 3.14 / 700})
                 for (int i = 0; i < 8000; ++i)
                     v.push_back(static_cast<double>(i) * h);
             return v;
         }},
    };
    return categories;
}

void ExpectSameAsText(Road road, const char* roadName)
{
    std::mt19937_64 gen(20250614);
    for (const Category& category : Categories()) {
        const std::vector<double> values = category.values(gen);
        const Comparison c = Compare(road, values);
        EXPECT_TRUE(c.mismatches.empty())
            << roadName << ", " << category.name << ": " << testing::PrintToString(c.mismatches);
    }
}

// Each road, forced; one the processor or the build has not is skipped.
class RoundTo15ColumnRoad : public test::RoadTest {};
INSTANTIATE_TEST_SUITE_P(Roads, RoundTo15ColumnRoad, testing::ValuesIn(kCpuRoads), test::RoadTestName);

// The road on one whole column, as the vector roads meet the groups of four.
Road WholeColumn(RoundTo15ColumnKernel road)
{
    return [road](const double* in, double* out, std::size_t count, std::uint32_t* left) {
        int decade = 0;
        return road(in, out, count, left, decade);
    };
}

// The road as the compiled evaluation calls it: column after column, of any length, the
// decade carried from each to the next.
Road InColumns(RoundTo15ColumnKernel road)
{
    return [road](const double* in, double* out, std::size_t count, std::uint32_t* left) {
        std::mt19937 lengths(7);
        int decade = 0;
        std::size_t leftCount = 0;
        for (std::size_t from = 0; from < count;) {
            const std::size_t n = std::min<std::size_t>(count - from, 1 + lengths() % 300);
            const std::size_t k = road(in + from, out + from, n, left + leftCount, decade);
            for (std::size_t i = leftCount; i < leftCount + k; ++i)
                left[i] += static_cast<std::uint32_t>(from);
            leftCount += k;
            from += n;
        }
        return leftCount;
    };
}

TEST_P(RoundTo15ColumnRoad, GivesWhatTheTextGivesInEveryCategory)
{
    const RoundTo15ColumnKernel road = kRoundTo15ColumnRoads.On(GetParam());
    ExpectSameAsText(WholeColumn(road), RoadName(GetParam()));
    ExpectSameAsText(InColumns(road), (std::string(RoadName(GetParam())) + " in columns").c_str());
}

TEST(RoundTo15Column, SmallValuesTakeTheFastRoad)
{
    // Outside exact ties the text is needed only below 2^-1000 and from 2^119 on, and
    // for the rare small value too near halfway to tell.
    std::mt19937_64 gen(11);
    for (const Category& category : Categories()) {
        // Picks the categories by the beginning of their name, so renaming one takes it out of
        // this test.
        if (std::string(category.name).rfind("small", 0) != 0)
            continue;
        const std::vector<double> values = category.values(gen);
        std::size_t left = 0;
        for (double v : values) {
            double rounded = 0;
            const double a = std::fabs(v);
            // Values outside the range are not tried, as some categories step over its ends; each
            // refusal inside it adds one.
            left += a >= 0x1p-1000 && a < 0x1p-26 && !TryRoundTo15Fast(v, rounded);
        }
        // None may be left, although a rare one is possible in principle: the seed is fixed, so
        // the outcome does not vary.
        EXPECT_EQ(left, 0u) << category.name;
    }
}

TEST(RoundTo15Column, ExactTiesAreLeftToTheText)
{
    // Every exact tie goes to RoundTo15, and the ties are real: half of them round up.
    std::mt19937_64 gen(5);
    const std::vector<double> ties = ExactTies(gen);
    int up = 0, total = 0;
    for (double v : ties) {
        double rounded = 0;
        if (std::fabs(v) < 1e-7 || std::fabs(v) >= 1e14)
            continue;
        ++total;
        EXPECT_FALSE(TryRoundTo15Fast(v, rounded)) << Hex(v);
        up += std::fabs(RoundTo15(v)) > std::fabs(v);
    }
    EXPECT_GT(total, 1000);
    EXPECT_GT(up, total / 4);
    EXPECT_LT(up, total * 3 / 4);
    std::vector<double> out(ties.size());
    std::vector<std::uint32_t> left(ties.size());
    EXPECT_GE(RoundTo15Column(ties.data(), out.data(), ties.size(), left.data()), static_cast<std::size_t>(total));
}

TEST_P(RoundTo15ColumnRoad, LeavesExactTiesToTheText)
{
    std::mt19937_64 gen(5);
    const std::vector<double> ties = ExactTies(gen);
    std::size_t total = 0;
    for (double v : ties)
        total += std::fabs(v) >= 1e-7 && std::fabs(v) < 1e14;
    const RoundTo15ColumnKernel kernel = kRoundTo15ColumnRoads.On(GetParam());
    for (const Road& road : {WholeColumn(kernel), InColumns(kernel)}) {
        std::vector<double> out(ties.size());
        std::vector<std::uint32_t> left(ties.size());
        EXPECT_GE(road(ties.data(), out.data(), ties.size(), left.data()), total);
    }
}

}  // namespace
}  // namespace teplo
