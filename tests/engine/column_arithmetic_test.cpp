// ArithmeticColumn, on each road the processor has, against the operator on doubles
// node by node, by category of operands: finite results written, the others listed and
// left as they were, whichever operand is broadcast and whichever column is written.

#include "engine/column_arithmetic.h"
#include "road_test.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace teplo {
namespace {

// The reference the roads are held to: one plain double operation per node. Division is the
// default branch, so an operator other than +, - and * is taken as '/'.
double Apply(char op, double a, double b)
{
    switch (op) {
    case '+': return a + b;
    case '-': return a - b;
    case '*': return a * b;
    default: return a / b;
    }
}

struct Category {
    const char* name;
    std::function<std::pair<double, double>(std::mt19937_64&)> operands;
};

// Draws raw 64-bit patterns, so exponents are spread evenly from subnormals to the largest.
// Infinities and NaNs are drawn again; they are about one pattern in 2048, so the loop ends
// quickly.
double AnyFinite(std::mt19937_64& gen)
{
    for (;;) {
        const double v = std::bit_cast<double>(gen());
        if (std::isfinite(v))
            return v;
    }
}

double Pick(std::mt19937_64& gen, const std::vector<double>& from) { return from[gen() % from.size()]; }

const std::vector<Category>& Categories()
{
    constexpr double kMax = std::numeric_limits<double>::max();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    static const std::vector<Category> categories = {
        {"any finite bits",
         [](std::mt19937_64& gen) {
             return std::pair{AnyFinite(gen), AnyFinite(gen)};
         }},
        {"moderate values",
         [](std::mt19937_64& gen) {
             std::uniform_real_distribution<double> d(-1e3, 1e3);
             return std::pair{d(gen), d(gen)};
         }},
        {"near the largest double",
         [](std::mt19937_64& gen) {
             return std::pair{Pick(gen, {kMax, -kMax, 1e308, 9e307, 1e300, 1e-10}),
                              Pick(gen, {kMax, -kMax, 1e308, 2, 1e10, 1e-300, 0.5})};
         }},
        {"zeros and zero divisors",
         [](std::mt19937_64& gen) {
             return std::pair{Pick(gen, {0.0, -0.0, 1, -2.5, 1e-320, kMax}), Pick(gen, {0.0, -0.0, 0.0, 1e-320, 3})};
         }},
        {"subnormal results",
         [](std::mt19937_64& gen) {
             return std::pair{Pick(gen, {1e-160, -3e-170, 4e-320, 1e-308}), Pick(gen, {1e-160, 2e-150, 1e10, 3})};
         }},
        {"operands not finite",
         [](std::mt19937_64& gen) {
             return std::pair{Pick(gen, {kInf, -kInf, std::nan(""), 1}), Pick(gen, {kInf, std::nan(""), 0.0, 2})};
         }},
    };
    return categories;
}

// Where the result goes: a column of its own, or the left or right operand's column.
enum class Written { Apart, OverLeft, OverRight };

// The mismatches, at most ten, of one road over every category, operator, shape and
// length.
std::vector<std::string> Mismatches(CpuRoad road)
{
    std::mt19937_64 gen(20250701);
    std::vector<std::string> mismatches;
    const auto report = [&](const std::string& what) {
        if (mismatches.size() < 10)
            mismatches.push_back(what);
    };
    constexpr double kSentinel = 12345.5;
    for (const Category& category : Categories()) {
        for (const char op : {'+', '-', '*', '/'}) {
            for (const std::size_t count : {0, 1, 3, 4, 5, 7, 8, 9, 15, 17, 255, 256}) {
                for (int shape = 0; shape < 4; ++shape) {
                    const bool aBroadcast = shape & 2, bBroadcast = shape & 1;
                    for (const Written written : {Written::Apart, Written::OverLeft, Written::OverRight}) {
                        if ((written == Written::OverLeft && aBroadcast) ||
                            (written == Written::OverRight && bBroadcast))
                            continue;
                        std::vector<double> a(std::max<std::size_t>(count, 1)), b(a.size());
                        for (std::size_t j = 0; j < a.size(); ++j)
                            std::tie(a[j], b[j]) = category.operands(gen);
                        std::vector<double> apart(a.size(), kSentinel);
                        double* out = written == Written::OverLeft    ? a.data()
                                      : written == Written::OverRight ? b.data()
                                                                      : apart.data();
                        const std::vector<double> before(out, out + a.size());
                        const std::vector<double> a0 = a, b0 = b;
                        std::vector<std::uint32_t> notFinite(a.size(), 999);
                        const std::size_t bad = kArithmeticColumnRoads.On(road)(
                            op, {a.data(), aBroadcast}, {b.data(), bBroadcast}, out, count, notFinite.data());
                        std::vector<std::uint32_t> want;
                        const std::string where = std::string(category.name) + ", " + op + ", " +
                                                  std::to_string(count) + " nodes, shape " + std::to_string(shape) +
                                                  ", written " + std::to_string(static_cast<int>(written));
                        for (std::size_t j = 0; j < count; ++j) {
                            const double r = Apply(op, a0[aBroadcast ? 0 : j], b0[bBroadcast ? 0 : j]);
                            const double expected = std::isfinite(r) ? r : before[j];
                            if (!std::isfinite(r))
                                want.push_back(static_cast<std::uint32_t>(j));
                            if (std::bit_cast<std::uint64_t>(out[j]) != std::bit_cast<std::uint64_t>(expected))
                                report(where + ": node " + std::to_string(j));
                        }
                        if (std::vector<std::uint32_t>(notFinite.begin(), notFinite.begin() + bad) != want)
                            report(where + ": the nodes listed");
                    }
                }
            }
        }
    }
    return mismatches;
}

// Each road, forced; one the processor or the build has not is skipped.
class ArithmeticColumnRoad : public test::RoadTest {};
INSTANTIATE_TEST_SUITE_P(Roads, ArithmeticColumnRoad, testing::ValuesIn(kCpuRoads), test::RoadTestName);

TEST_P(ArithmeticColumnRoad, GivesTheDoublesOfTheOperatorsNodeByNode)
{
    const std::vector<std::string> mismatches = Mismatches(GetParam());
    EXPECT_TRUE(mismatches.empty()) << RoadName(GetParam()) << ": " << testing::PrintToString(mismatches);
}

}  // namespace
}  // namespace teplo
