// CompiledExpression::EvalNodes against Eval called node by node.

#include "compile_steps.h"

#include "engine/compiled_expression.h"
#include "engine/errors.h"
#include "engine/numbers.h"
#include "engine/param_table.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace teplo {
namespace {

const std::vector<std::string> kNames = {"x", "t", "l", "L", "a", "b"};

// What a run over the nodes gave: each node's value bits and code up to the first that
// raised, and the failure's text.
struct NodesOutcome {
    std::vector<std::uint64_t> bits;
    std::vector<int> codes;
    std::string failure;
    bool operator==(const NodesOutcome&) const = default;
};

std::ostream& operator<<(std::ostream& os, const NodesOutcome& o)
{
    return os << o.bits.size() << " nodes, failure \"" << o.failure << "\"";
}

std::string TextOf(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return typeid(e).name() + std::string(": ") + e.what();
    }
}

NodesOutcome OneByOne(CompiledExpression& c, const std::vector<double>& xs)
{
    NodesOutcome out;
    for (double x : xs) {
        int code = -1;
        try {
            const double v = c.Eval(x, code);
            out.bits.push_back(std::bit_cast<std::uint64_t>(v));
            out.codes.push_back(code);
        } catch (...) {
            out.failure = TextOf(std::current_exception());
            break;
        }
    }
    return out;
}

NodesOutcome Together(CompiledExpression& c, const std::vector<double>& xs)
{
    std::vector<double> values(xs.size(), -1);
    std::vector<int> codes(xs.size(), -1);
    std::exception_ptr failure;
    const std::size_t done = c.EvalNodes(xs, values, codes, failure);
    NodesOutcome out;
    for (std::size_t i = 0; i < done; ++i) {
        out.bits.push_back(std::bit_cast<std::uint64_t>(values[i]));
        out.codes.push_back(codes[i]);
    }
    if (done < xs.size())
        out.failure = failure ? TextOf(failure) : "no failure given";
    else if (failure)
        out.failure = "a failure without a failing node";
    return out;
}

TEST(CompiledNodes, EvaluatedTogetherGiveWhatEachGivesAlone)
{
    SetDecimalSeparator(',');
    // Clean programs, codes at some nodes, values that fail at some nodes, a table value
    // that cannot be read, a parameter the table lacks, programs short of operands or
    // with values left over, and programs that do not read x.
    const std::vector<std::string> texts = {
        "c*sin(x)*exp(-t)+x^2/l", "1/(x-3)+ln(x-2)", "(x-x)^0*sqrt(5-x)", "exp(x*100)+1/(x-1)",
        "k*x",                    "zz+x",            "x^-1",              "2(x)",
        "arcsin(x/L)*tg(x)",      "c*t+a",           "exp(1000*t)",        "x",
        "f1(x/l)+f2(x/l*2-1)-f3(x/L-0,5)",
    };
    PlainParamTable table;
    InitParamTable(table);
    table.SetColCount(4);
    const char* const params[][2] = {{"c", "2,5"}, {"d", "0,5"}, {"k", "abc"}};
    for (int col = 1; col <= 3; ++col) {
        table.SetCell(col, 0, params[col - 1][0]);
        table.SetCell(col, 1, params[col - 1][1]);
    }

    std::vector<double> grid; // more nodes than are evaluated together
    for (int i = 0; i <= 700; ++i)
        grid.push_back(i * 0.0125);
    constexpr double kMax = std::numeric_limits<double>::max();
    const std::vector<double> special = {0.5, -0.0, 1e-320, std::nan(""), 2.5, kMax, 1.7976931348623155e308,
                                         std::numeric_limits<double>::infinity(), 1e300, 4};

    int failedMidway = 0;
    for (const std::string& text : texts) {
        const test::CompiledText compiled = test::CompileText(text);
        ASSERT_EQ(compiled.failed, test::kPassed) << text;
        for (double t : {0.5, 20.0}) {
            CompiledExpression c = Compile(compiled.postfix, kNames, "x");
            c.BindLayer(table, std::vector<double>{0, t, 10, 10, 1, 1});
            for (const std::vector<double>* xs : {&std::as_const(grid), &special}) {
                const NodesOutcome want = OneByOne(c, *xs);
                EXPECT_EQ(Together(c, *xs), want) << text << " at t = " << t;
                failedMidway += !want.failure.empty() && !want.bits.empty();
            }
            EXPECT_EQ(Together(c, {}), NodesOutcome{}) << text;
        }
    }
    // The comparison covers runs that fail after some nodes were computed.
    EXPECT_GE(failedMidway, 4);
}

} // namespace
} // namespace teplo
