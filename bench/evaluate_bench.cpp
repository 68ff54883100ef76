// One expression evaluated at the 51 nodes of a layer (L = 10, n = 50, t = 0.05), for
// five expressions of growing size: (a) textual, as a function slot does it: the
// values written in their Real form, the program copied, SubstituteValues and
// Evaluate at every node; (b) compiled: BindLayer once, then Eval at every node;
// (b') nodes: BindLayer once, then EvalNodes over the layer;
// (d) muParser on the same expressions, without the rounding of operands.

#include "ratio_reporter.h"

#include "engine/compiled_expression.h"
#include "engine/evaluate.h"
#include "engine/expression_text.h"
#include "engine/numbers.h"
#include "engine/operations.h"
#include "engine/param_table.h"
#include "engine/postfix.h"

#include <muParser.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

namespace teplo::bench {
namespace {

struct Case {
    const char* ours;
    const char* muParser;
};

const std::array<Case, 5> kCases = {{
    {"x*t+1", "x*t+1"},
    {"0,3*sin(3,14*x/l)+0,1*x+0,1", "0.3*sin(3.14*x/l)+0.1*x+0.1"},
    {"c*exp(-t)*sin(x)+a^2*x/(L-x+1)", "c*exp(-t)*sin(x)+a^2*x/(L-x+1)"},
    {"f1(x/L-0,5)+f2(2*x/L-1)*exp(-t)+sqrt(abs(x-t))*ln(1+x)",
     "f1(x/L-0.5)+f2(2*x/L-1)*exp(-t)+sqrt(abs(x-t))*ln(1+x)"},
    {"c*exp(-b*t)*sin(3,14*x/l)+d*cos(2*3,14*x/l)*exp(-a*a*t)+f3(x/L-0,5)*(1+t)^2+lg(1+x*x)/(2+sin(t))-arctg(x-L/2)",
     "c*exp(-b*t)*sin(3.14*x/l)+d*cos(2*3.14*x/l)*exp(-a*a*t)+f3(x/L-0.5)*(1+t)^2+log10(1+x*x)/(2+sin(t))-atan(x-L/2)"},
}};

constexpr int kNodes = 51;
constexpr double kL = 10, kH = kL / (kNodes - 1), kT = 0.05;
const std::vector<std::string> kNames = {"x", "t", "l", "L", "a", "b"};

// The experiment: values bound to kNames (x first) and a table with c and d.
struct Problem {
    Problem()
    {
        InitParamTable(table);
        table.SetCell(1, 0, "c");
        table.SetCell(1, 1, "2,5");
        table.SetColCount(3);
        table.SetCell(2, 0, "d");
        table.SetCell(2, 1, "0,5");
    }
    std::vector<double> values = {0, kT, kL, kL, 1, 1};
    PlainParamTable table;
};

TMyQueue PostfixOf(std::string text)
{
    text = RemoveSpaces(text);
    if (!CheckBrackets(text) || !CheckSyntax(text))
        throw std::invalid_argument(text);
    TMyQueue tokens = Tokenize(text);
    return ToPostfix(tokens);
}

void Textual(benchmark::State& state, const Case& c)
{
    Problem p;
    const TMyQueue postfix = PostfixOf(c.ours);
    std::vector<std::string> texts;
    TMyQueue work;
    for (auto _ : state) {
        double x = 0;
        for (int i = 0; i < kNodes; ++i, x += kH) {
            p.values[0] = x;
            texts.clear();
            for (double v : p.values)
                texts.push_back(RealForm(v));
            work.Clear();
            for (const std::string& t : postfix)
                work.Put(t);
            SubstituteValues(p.table, work, kNames, texts);
            int code = 0;
            benchmark::DoNotOptimize(Evaluate(work, code));
        }
    }
}

void Compiled(benchmark::State& state, const Case& c)
{
    Problem p;
    CompiledExpression compiled = Compile(PostfixOf(c.ours), kNames, "x");
    for (auto _ : state) {
        compiled.BindLayer(p.table, p.values);
        double x = 0;
        for (int i = 0; i < kNodes; ++i, x += kH) {
            int code = 0;
            benchmark::DoNotOptimize(compiled.Eval(x, code));
        }
    }
}

// (b') compiled, the nodes of the layer evaluated together, as the time step does it.
void CompiledNodes(benchmark::State& state, const Case& c)
{
    Problem p;
    CompiledExpression compiled = Compile(PostfixOf(c.ours), kNames, "x");
    std::array<double, kNodes> xs, values;
    std::array<int, kNodes> codes;
    double x = 0;
    for (int i = 0; i < kNodes; ++i, x += kH)
        xs[static_cast<std::size_t>(i)] = x;
    for (auto _ : state) {
        compiled.BindLayer(p.table, p.values);
        std::exception_ptr failure;
        benchmark::DoNotOptimize(compiled.EvalNodes(xs, values, codes, failure));
        benchmark::DoNotOptimize(values.data());
    }
}

double F1(double x) { return KinkF1(x); }
double F2(double x) { return HillF2(x); }
double F3(double x) { return ArzamasF3(x); }

void MuParser(benchmark::State& state, const Case& c)
{
    double x = 0, t = kT, l = kL, L = kL, a = 1, b = 1, pc = 2.5, pd = 0.5;
    mu::Parser parser;
    parser.DefineVar("x", &x);
    parser.DefineVar("t", &t);
    parser.DefineVar("l", &l);
    parser.DefineVar("L", &L);
    parser.DefineVar("a", &a);
    parser.DefineVar("b", &b);
    parser.DefineVar("c", &pc);
    parser.DefineVar("d", &pd);
    parser.DefineFun("f1", F1);
    parser.DefineFun("f2", F2);
    parser.DefineFun("f3", F3);
    parser.SetExpr(c.muParser);
    for (auto _ : state) {
        x = 0;
        for (int i = 0; i < kNodes; ++i, x += kH)
            benchmark::DoNotOptimize(parser.Eval());
    }
}

void Register()
{
    for (std::size_t i = 0; i < kCases.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        const Case& c = kCases[i];
        benchmark::RegisterBenchmark(("Evaluate/textual/" + n).c_str(), Textual, c);
        benchmark::RegisterBenchmark(("Evaluate/compiled/" + n).c_str(), Compiled, c);
        benchmark::RegisterBenchmark(("Evaluate/nodes/" + n).c_str(), CompiledNodes, c);
        benchmark::RegisterBenchmark(("Evaluate/muparser/" + n).c_str(), MuParser, c);
    }
}

}  // namespace
}  // namespace teplo::bench

int main(int argc, char** argv)
{
    teplo::bench::Register();
    return teplo::bench::RunAndPrintRatios(argc, argv,
                                           {{"compiled", "textual"}, {"compiled", "muparser"}, {"nodes", "muparser"}});
}
