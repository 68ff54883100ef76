// The sweep of a large weighted layer, split into blocks on the layer's threads, against the plain
// sweep of the same rows written out here; and the same layer, code and failure on any number of
// threads.

#include "model_fixture.h"

#include "experiment/weighted_scheme.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace teplo::testing {
namespace {

// The speed case's functions at n intervals on [0; 10], r = a²Δt/h², the ends of the kinds given.
struct Problem {
    std::int32_t n;
    double sigma;
    double r;
    double b;
    std::uint8_t left, right;
    const char* f = "c*sin(x)*exp(-t)+x^2/l";
    double L = 10;
};

void SetUpModel(TExperiment& e, ParamTable& table, const Problem& p, int threads)
{
    e.SetLayerThreads(threads, 0);
    e.SetN(p.n);
    e.SetL(p.L);
    e.SetB(p.b);
    e.SetDt(p.r * e.h() * e.h());
    e.SetTypeLeft(p.left);
    e.SetTypeRight(p.right);
    e.SetK0(2);
    e.SetHL(3);
    ASSERT_TRUE(e.SetSigma(p.sigma));
    ASSERT_EQ(e.SetFuncF(p.f), "");
    ASSERT_EQ(e.SetFuncFi("f2(x/l*2-1)"), "");
    ASSERT_EQ(e.SetFuncQ0("1+t"), "");
    ASSERT_EQ(e.SetFuncQL("sin(t)"), "");
    table.SetCell(ParamColumn(table, "c"), 1, "0,5");
}

// The layer the rows of the model's current step give from its previous layer, by the sweep of
// the textbook, node after node.
std::vector<double> PlainSweep(TExperiment& e)
{
    const std::size_t n = static_cast<std::size_t>(e.n());
    const double t = e.t();
    std::vector<double> prev(n + 1), lower(n + 1, 0), diag(n + 1), upper(n + 1, 0), rhs(n + 1);
    for (std::size_t i = 0; i <= n; ++i)
        prev[i] = e.GetPrev(static_cast<std::int32_t>(i));
    const WeightedCoefficients k = MakeWeightedCoefficients(e.aa(), e.h(), e.dt(), e.b(), e.sigma());
    int code = 0;
    for (std::size_t i = 1; i < n; ++i) {
        lower[i] = upper[i] = k.offDiagonal;
        diag[i] = k.diagonal;
        rhs[i] = InteriorRhs(prev, i, e.CalcF(static_cast<double>(i) * e.h(), t, code), k);
    }
    const EndRow left = EndRowAt(e, LeftEnd(e), t, code), right = EndRowAt(e, RightEnd(e), t, code);
    diag[0] = left.diagonal, upper[0] = left.offDiagonal, rhs[0] = left.value;
    diag[n] = right.diagonal, lower[n] = right.offDiagonal, rhs[n] = right.value;
    std::vector<double> alpha(n + 1, 0), beta(n + 1), u(n + 1);
    for (std::size_t i = 0; i <= n; ++i) {
        const double pivot = diag[i] + (i > 0 ? lower[i] * alpha[i - 1] : 0);
        alpha[i] = -upper[i] / pivot;
        beta[i] = (rhs[i] - (i > 0 ? lower[i] * beta[i - 1] : 0)) / pivot;
    }
    u[n] = beta[n];
    for (std::size_t i = n; i-- > 0;)
        u[i] = alpha[i] * u[i + 1] + beta[i];
    return u;
}

std::vector<double> Layer(const TExperiment& e)
{
    std::vector<double> layer;
    for (std::int32_t i = 0; i <= e.n(); ++i)
        layer.push_back(e.GetCur(i));
    return layer;
}

class WeightedSweepTest : public ModelTest {};

// Below the split, at it and well beyond, with every kind of end, b of either sign and r far past
// the explicit threshold: every layer within 1e-12 of the largest value of the plain sweep's.
TEST_F(WeightedSweepTest, TheSplitSweepGivesThePlainSweepsLayerToRounding)
{
    const Problem problems[] = {
        {4094, 0.5, 0.4, 1, kTemperatureGiven, kTemperatureGiven},
        {4095, 0.5, 0.4, 1, kTemperatureGiven, kTemperatureGiven},
        {20000, 0.5, 0.4, 1, kFluxGiven, kHeatExchange},
        {20001, 1, 50, -3, kHeatExchange, kFluxGiven},
        {100003, 0.75, 2000, 0, kTemperatureGiven, kFluxGiven},
    };
    for (const Problem& p : problems) {
        for (int threads : {1, 3}) {
            SCOPED_TRACE("n = " + std::to_string(p.n) + ", σ = " + std::to_string(p.sigma) + ", threads " +
                         std::to_string(threads));
            PlainParamTable table = NewTable();
            TExperiment e(table);
            SetUpModel(e, table, p, threads);
            int code = -1;
            e.InitLayers(code);
            for (int step = 0; step < 3; ++step) {
                e.NextLayer(code);
                ASSERT_EQ(code, 0);
                const std::vector<double> reference = PlainSweep(e), layer = Layer(e);
                double largest = 0, difference = 0;
                for (std::size_t i = 0; i < layer.size(); ++i) {
                    largest = std::max(largest, std::abs(reference[i]));
                    difference = std::max(difference, std::abs(layer[i] - reference[i]));
                }
                EXPECT_LE(difference, 1e-12 * largest) << "layer " << step + 1;
            }
        }
    }
}

struct StepsRun {
    std::vector<int> codes;
    std::vector<std::uint64_t> values;
    std::vector<std::string> boundF;  // f's variables as last bound
    bool operator==(const StepsRun&) const = default;
};

StepsRun Steps(const Problem& p, int threads, bool textual)
{
    PlainParamTable table;
    InitParamTable(table);
    TExperiment e(table);
    SetUpModel(e, table, p, threads);
    e.SetTextualEvaluation(textual);
    StepsRun run;
    int code = 0;
    e.InitLayers(code);
    for (int step = 0; step < 2; ++step) {
        e.NextLayer(code);
        run.codes.push_back(code);
        for (double v : Layer(e))
            run.values.push_back(std::bit_cast<std::uint64_t>(v));
    }
    run.boundF = e.Slot(SlotId::f).varValues();
    return run;
}

// The split depends on the nodes alone: one thread, three, or the textual road on one, give the
// same layers bit for bit, the same codes, and a failure where one thread meets it. With h = 1 the
// 8 blocks of n = 8191 take the rows 1 … 1022, 1024 … 2045, …, the separators 1023, 2046, …;
// codes and failures beside the first seam and in the last block.
TEST_F(WeightedSweepTest, TheSplitLayerIsTheSameOnAnyNumberOfThreads)
{
    const char* const sources[] = {
        "x*t+sin(x/100)",
        "1/(x-1023)",                     // a code at the first separator
        "sqrt(1024-x)+1/(x-1022)*t",      // 1 at the last row of a block, 2 after the separator
        "exp(1000*(x-1023))",             // f fails at the first row of the second block
        "exp(1000*(x-5000))+1/(x-4999)",  // a code before a failure
        "1/(x-8190)",                     // a code at the last interior node
    };
    int codes = 0;
    for (const char* f : sources) {
        const Problem p{8191, 0.5, 0.4, 1, kFluxGiven, kHeatExchange, f, 8191};
        const StepsRun one = Steps(p, 1, false);
        EXPECT_EQ(Steps(p, 3, false), one) << f;
        EXPECT_EQ(Steps(p, 1, true), one) << f;
        codes += one.codes[0] != 0;
    }
    EXPECT_EQ(codes, 5);
}

// A layer of a million nodes keeps less than a byte a node beyond its two layers for its sweep.
TEST_F(WeightedSweepTest, ALargeLayersSweepKeepsNextToNothingPerNode)
{
    const WeightedScheme scheme(0.5);
    EXPECT_LT(scheme.ArrayBytes(1'000'001), 1'000'001u);
}

}  // namespace
}  // namespace teplo::testing
