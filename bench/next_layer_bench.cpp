// One time step (NextLayer) of an experiment, in four variants:
// (a) textual: the model with every evaluation on the textual reference road;
// (b) compiled: the model as the program runs it;
// (c) hand: the same scheme as a hand-written C++ loop, the functions written as C++;
// (d) muparser: the loop of (c) with f evaluated by muParser at every node, without the
//     rounding of operands.
// Only the steps are timed; every variant starts from the same initial layer.
// Cases: the default experiment (n = 50), and f(x,t) = c*sin(x)*exp(-t)+x^2/l with
// u(x,0) = f2(x/l*2-1) at n = 1000 and n = 100000, r = 0.4. Both ends keep the default
// temperature 0.6.
// LongRun: that f at n = 100, dt = 0,004 (r = 0.4), from t = 0 to t = 17 (4250 layers),
// while c*sin(x)*exp(-t) stays above 2^-26 at most nodes, and to t = 40 (10000 layers),
// far below it; "us_per_layer" of each.

#include "ratio_reporter.h"

#include "engine/numbers.h"
#include "engine/operations.h"
#include "engine/param_table.h"
#include "experiment/experiment.h"

#include <muParser.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace teplo::bench {
namespace {

constexpr double kC = 2;  // the parameter c
constexpr double kBoundary = 0.6;

struct Case {
    const char* name;
    int n;  // 0: the default experiment as it stands
    // The functions for the model, for muParser and in C++.
    const char* f;
    const char* fi;
    const char* fMuParser;
    double (*source)(double x, double t, double expMinusT, double l);
    double (*initial)(double x, double l);
};

constexpr Case SineCase(const char* name, int n)
{
    return {name, n, "c*sin(x)*exp(-t)+x^2/l", "f2(x/l*2-1)", "c*sin(x)*exp(-t)+x^2/l",
            // exp(-t) is the same over a layer: the loop takes it once.
            [](double x, double, double expMinusT, double l) { return kC * std::sin(x) * expMinusT + x * x / l; },
            [](double x, double l) { return HillF2(x / l * 2 - 1); }};
}

const std::array<Case, 3> kCases = {{
    {"default50", 0, "0,6", "0,3*sin(3,14*x/l)+0,1*x+0,1", "0.6", [](double, double, double, double) { return 0.6; },
     [](double x, double l) { return 0.3 * std::sin(3.14 * x / l) + 0.1 * x + 0.1; }},
    SineCase("sin1000", 1000),
    SineCase("sin100k", 100000),
}};

// The model of a case, its initial layer computed.
struct Model {
    Model(const Case& c, bool textual)
    {
        SetDecimalSeparator(',');
        InitParamTable(table);
        if (c.n > 0) {
            experiment.SetN(c.n);
            experiment.SetDt(0.4 * experiment.h() * experiment.h() / experiment.aa());
            experiment.SetFuncF(c.f);
            experiment.SetFuncFi(c.fi);
            const int column = ParamColumn(table, "c");
            if (column > 0)
                table.SetCell(column, 1, RealForm(kC));
        }
        experiment.SetTextualEvaluation(textual);
        int code = 0;
        experiment.InitLayers(code);
    }
    PlainParamTable table;
    TExperiment experiment{table};
};

void ModelStep(benchmark::State& state, const Case& c, bool textual)
{
    Model model(c, textual);
    for (auto _ : state) {
        int code = 0;
        model.experiment.NextLayer(code);
        if (code != 0) {
            state.SkipWithError("the step reported a code");
            break;
        }
    }
}

// The scheme of NextLayer written out: the ends are given temperatures.
class HandScheme {
public:
    explicit HandScheme(const Case& c)
    {
        PlainParamTable table;
        TExperiment defaults(table);
        n_ = c.n > 0 ? c.n : defaults.n();
        L_ = defaults.L();
        aa_ = defaults.aa();
        b_ = defaults.b();
        h_ = L_ / n_;
        dt_ = c.n > 0 ? 0.4 * h_ * h_ / aa_ : defaults.dt();
        cur_.resize(static_cast<std::size_t>(n_) + 1);
        for (int i = 0; i <= n_; ++i)
            cur_[static_cast<std::size_t>(i)] = c.initial(i * h_, L_);
    }

    // source(x, t', exp(-t'), l) gives f at a node.
    template <class Source>
    void Step(Source&& source)
    {
        prev_ = cur_;
        const double t = t_ + dt_;
        const double diffusion = aa_ / (h_ * h_);
        const double denominator = 1 / dt_ + b_;
        const double expMinusT = std::exp(-t);
        for (int i = 1; i < n_; ++i) {
            const auto k = static_cast<std::size_t>(i);
            const double f = source(i * h_, t, expMinusT, L_);
            cur_[k] = (prev_[k] / dt_ + ((prev_[k - 1] + (prev_[k + 1] - 2 * prev_[k])) * diffusion + f)) / denominator;
        }
        cur_[0] = kBoundary;
        cur_[static_cast<std::size_t>(n_)] = kBoundary;
        t_ = t;
    }

    double Last() const { return cur_[1]; }

private:
    int n_ = 0;
    double L_ = 0, aa_ = 0, b_ = 0, h_ = 0, dt_ = 0, t_ = 0;
    std::vector<double> prev_, cur_;
};

void Hand(benchmark::State& state, const Case& c)
{
    HandScheme scheme(c);
    for (auto _ : state) {
        scheme.Step(c.source);
        benchmark::DoNotOptimize(scheme.Last());
    }
}

double F1(double x) { return KinkF1(x); }
double F2(double x) { return HillF2(x); }
double F3(double x) { return ArzamasF3(x); }

// A parser of one of the case's functions over x, t, l, L, a, b and c.
class MuFunction {
public:
    explicit MuFunction(const char* text)
    {
        parser_.DefineVar("x", &x);
        parser_.DefineVar("t", &t);
        parser_.DefineVar("l", &l);
        parser_.DefineVar("L", &l);
        parser_.DefineVar("a", &a);
        parser_.DefineVar("b", &b);
        parser_.DefineVar("c", &c);
        parser_.DefineFun("f1", F1);
        parser_.DefineFun("f2", F2);
        parser_.DefineFun("f3", F3);
        parser_.SetExpr(text);
    }
    double Eval() { return parser_.Eval(); }

    double x = 0, t = 0, l = 10, a = 1, b = 1, c = kC;

private:
    mu::Parser parser_;
};

void MuParser(benchmark::State& state, const Case& c)
{
    HandScheme scheme(c);
    MuFunction f(c.fMuParser);
    for (auto _ : state) {
        scheme.Step([&f](double x, double t, double, double) {
            f.x = x;
            f.t = t;
            return f.Eval();
        });
        benchmark::DoNotOptimize(scheme.Last());
    }
}

void LongRun(benchmark::State& state, int layers)
{
    SetDecimalSeparator(',');
    PlainParamTable table;
    InitParamTable(table);
    TExperiment model(table);
    model.SetN(100);
    model.SetDt(0.004);
    model.SetFuncF("c*sin(x)*exp(-t)+x^2/l");
    model.SetFuncFi("f2(x/l*2-1)");
    table.SetCell(ParamColumn(table, "c"), 1, "0,5");
    for (auto _ : state) {
        int code = 0;
        model.InitLayers(code);
        for (int s = 0; s < layers && code == 0; ++s)
            model.NextLayer(code);
        if (code != 0) {
            state.SkipWithError("the step reported a code");
            break;
        }
    }
    state.counters["us_per_layer"] =
        benchmark::Counter(layers * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Register()
{
    benchmark::RegisterBenchmark("LongRun/to17/n100", LongRun, 4250)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LongRun/to40/n100", LongRun, 10000)->Unit(benchmark::kMillisecond);
    for (const Case& c : kCases) {
        const std::string n = c.name;
        benchmark::RegisterBenchmark(("NextLayer/textual/" + n).c_str(), ModelStep, c, true);
        benchmark::RegisterBenchmark(("NextLayer/compiled/" + n).c_str(), ModelStep, c, false);
        benchmark::RegisterBenchmark(("NextLayer/hand/" + n).c_str(), Hand, c);
        benchmark::RegisterBenchmark(("NextLayer/muparser/" + n).c_str(), MuParser, c);
    }
}

}  // namespace
}  // namespace teplo::bench

int main(int argc, char** argv)
{
    teplo::bench::Register();
    return teplo::bench::RunAndPrintRatios(
        argc, argv, {{"compiled", "textual"}, {"compiled", "hand"}, {"compiled", "muparser"}, {"to40", "to17"}});
}
