// CompiledExpression::EvalNodes against Eval called node by node.

#include "compile_steps.h"

#include "engine/compiled_expression.h"
#include "engine/errors.h"
#include "engine/numbers.h"
#include "engine/param_table.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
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

// What a run over the nodes that stopped at `done` left.
NodesOutcome Left(const std::vector<double>& values, const std::vector<int>& codes, std::size_t done,
                  const std::exception_ptr& failure)
{
    NodesOutcome out;
    for (std::size_t i = 0; i < done; ++i) {
        out.bits.push_back(std::bit_cast<std::uint64_t>(values[i]));
        out.codes.push_back(codes[i]);
    }
    if (done < values.size())
        out.failure = failure ? TextOf(failure) : "no failure given";
    else if (failure)
        out.failure = "a failure without a failing node";
    return out;
}

NodesOutcome Together(CompiledExpression& c, const std::vector<double>& xs)
{
    std::vector<double> values(xs.size(), -1);
    std::vector<int> codes(xs.size(), -1);
    std::exception_ptr failure;
    const std::size_t done = c.EvalNodes(xs, values, codes, failure);
    return Left(values, codes, done, failure);
}

TEST(CompiledNodes, EvaluatedTogetherGiveWhatEachGivesAlone)
{
    SetDecimalSeparator(',');
    // Clean programs, codes at some nodes, values that fail at some nodes, a table value
    // that cannot be read, a parameter the table lacks, programs short of operands or
    // with values left over, and programs that do not read x.
    const std::vector<std::string> texts = {
        "c*sin(x)*exp(-t)+x^2/l",
        "1/(x-3)+ln(x-2)",
        "(x-x)^0*sqrt(5-x)",
        "exp(x*100)+1/(x-1)",
        "k*x",
        "zz+x",
        "x^-1",
        "2(x)",
        "arcsin(x/L)*tg(x)",
        "c*t+a",
        "exp(1000*t)",
        "x",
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

    std::vector<double> grid;  // more nodes than are evaluated together
    for (int i = 0; i <= 700; ++i)
        grid.push_back(i * 0.0125);
    constexpr double kMax = std::numeric_limits<double>::max();
    const std::vector<double> special = {
        0.5,   -0.0, 1e-320, std::nan(""), 2.5, kMax, 1.7976931348623155e308, std::numeric_limits<double>::infinity(),
        1e300, 4};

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

NodesOutcome OverGrid(CompiledExpression& c, double h, std::size_t size, std::size_t first, std::size_t count)
{
    std::vector<double> values(count, -1);
    std::vector<int> codes(count, -1);
    std::exception_ptr failure;
    const std::size_t done = c.EvalGrid(h, size, first, values, codes, failure);
    return Left(values, codes, done, failure);
}

TEST(CompiledNodes, KeptPartsCountTheLargestThatReadXButNotT)
{
    const struct {
        const char* text;
        int kept;
    } counts[] = {
        {"c*sin(x)*exp(-t)+x^2/l", 2},  // c*sin(x) and x^2/l
        {"f2(x/l*2-1)", 1},             // the whole program
        {"x*t", 0},                     // a lone x is already a value
        {"sin(x)*t+x", 1},
        {"exp(-t)", 0},
    };
    for (const auto& c : counts)
        EXPECT_EQ(Compile(test::CompileText(c.text).postfix, kNames, "x", "t").NodeInvariantCount(), c.kept) << c.text;
}

// Between evaluations over the grid one thing changes; each change that a kept part
// reads must make it be evaluated again.
TEST(CompiledNodes, OverAGridKeptPartsGiveWhatEachNodeGivesAlone)
{
    SetDecimalSeparator(',');
    // Codes and failures inside the kept parts at chosen nodes (x = c = 2,5 is node 5 of
    // h = 0,5; exp(x*d) overflows from x = 2 on for d = 400), and kept parts over every
    // kind of leaf.
    const std::vector<std::string> texts = {
        "c*sin(x)*exp(-t)+x^2/l", "1/(x-c)*t+x", "(x-c)^0*t",      "ln(x-c)+t",     "exp(x*d)*t", "x^(l*100)*t",
        "sqrt(x-a-b)*exp(-t)",    "f2(x/l*2-1)", "x*t+sin(x*L)/t", "arcsin(x/L)*t", "k*x*t",      "x/(x-c)+1/(t-1)",
    };
    PlainParamTable table;
    InitParamTable(table);
    table.SetColCount(4);
    const char* const params[][2] = {{"c", "2,5"}, {"d", "400"}, {"k", "0,25"}};
    for (int col = 1; col <= 3; ++col) {
        table.SetCell(col, 0, params[col - 1][0]);
        table.SetCell(col, 1, params[col - 1][1]);
    }
    struct Step {
        const char* what;
        std::function<void(std::vector<double>&, double&, std::size_t&)> change;
    };
    const std::vector<Step> steps = {
        {"first", [](auto&, double&, std::size_t&) {}},
        {"t", [](auto& layer, double&, std::size_t&) { layer[1] = 0.75; }},
        {"t again", [](auto& layer, double&, std::size_t&) { layer[1] = 1; }},
        {"l", [](auto& layer, double&, std::size_t&) { layer[2] = 0.02; }},
        {"a and b", [](auto& layer, double&, std::size_t&) { layer[4] = 1.5, layer[5] = -2; }},
        {"c", [&table](auto&, double&, std::size_t&) { table.SetCell(1, 1, "1,5"); }},
        {"k unreadable", [&table](auto&, double&, std::size_t&) { table.SetCell(3, 1, "abc"); }},
        {"k again", [&table](auto&, double&, std::size_t&) { table.SetCell(3, 1, "2"); }},
        {"separator", [](auto&, double&, std::size_t&) { SetDecimalSeparator('.'); }},
        {"h", [](auto&, double& h, std::size_t&) { h = 0.25; }},
        {"size", [](auto&, double&, std::size_t& size) { size = 600; }},
        {"separator back", [](auto&, double&, std::size_t&) { SetDecimalSeparator(','); }},
    };
    int keptAtAll = 0, failedMidway = 0;
    for (const std::string& text : texts) {
        table.SetCell(1, 1, "2,5");
        table.SetCell(3, 1, "0,25");
        const test::CompiledText compiled = test::CompileText(text);
        ASSERT_EQ(compiled.failed, test::kPassed) << text;
        CompiledExpression c = Compile(compiled.postfix, kNames, "x", "t");
        keptAtAll += c.NodeInvariantCount() > 0;
        std::vector<double> layer = {0, 0.5, 10, 10, 1, 1};
        double h = 0.5;
        std::size_t size = 301;
        for (const Step& step : steps) {
            step.change(layer, h, size);
            c.BindLayer(table, layer);
            // The whole grid, the interior, and a part that starts inside a column.
            for (const auto& [first, count] :
                 {std::pair<std::size_t, std::size_t>{0, size}, {1, size - 2}, {250, 40}}) {
                std::vector<double> xs;
                for (std::size_t i = first; i < first + count; ++i)
                    xs.push_back(static_cast<double>(i) * h);
                const NodesOutcome want = OneByOne(c, xs);
                ASSERT_EQ(OverGrid(c, h, size, first, count), want) << text << " after " << step.what;
                failedMidway += !want.failure.empty() && !want.bits.empty();
            }
        }
    }
    SetDecimalSeparator(',');
    EXPECT_EQ(keptAtAll, static_cast<int>(texts.size()));
    EXPECT_GE(failedMidway, 10);
}

}  // namespace
}  // namespace teplo
