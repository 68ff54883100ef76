// The weighted scheme, σ > 0: its rows by hand, its stability, its codes and failures, the
// explicit scheme kept where it stands in, and the compiled evaluation against the textual one.

#include "model_fixture.h"

#include "experiment/weighted_scheme.h"

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <vector>

namespace teplo::testing {
namespace {

class WeightedSchemeTest : public ModelTest {
protected:
    int Step(TExperiment& e)
    {
        int code = -1;
        e.NextLayer(code);
        return code;
    }
    int Step() { return Step(model); }

    // u_t = u_xx on [0; 1], n = 20, both ends at 0, from sin(πx) + 10⁻¹⁰·(−1)ⁱ, at r and σ.
    void SineWithSawTooth(double r, double sigma)
    {
        model.SetL(1);
        model.SetN(20);
        model.SetB(0);
        model.SetDt(r / 400);
        ASSERT_TRUE(model.SetSigma(sigma));
        Compile(&TExperiment::SetFuncF, "0");
        Compile(&TExperiment::SetFuncMu, "0");
        Compile(&TExperiment::SetFuncNu, "0");
        Compile(&TExperiment::SetFuncFi, "sin(3,14159265358979*x)+0,0000000001*cos(62,8318530717958*x)");
        InitLayers();
    }

    double LargestMagnitude() const
    {
        double largest = 0;
        for (double u : Cur())
            largest = std::max(largest, std::abs(u));
        return largest;
    }
};

TEST_F(WeightedSchemeTest, TheWeightIsTakenInItsRangeOnly)
{
    EXPECT_EQ(model.sigma(), 0);
    for (double sigma : {0.0, 0.25, 0.5, 1.0})
        EXPECT_TRUE(model.SetSigma(sigma)) << sigma;
    for (double sigma : {-0.1, 1.0000001, std::numeric_limits<double>::quiet_NaN(), HUGE_VAL})
        EXPECT_FALSE(model.SetSigma(sigma)) << sigma;
    EXPECT_EQ(model.sigma(), 1);
}

TEST_F(WeightedSchemeTest, TheThresholdFollowsTheWeightWithoutB)
{
    const std::pair<double, double> thresholds[] = {{0, 0.5},        {0.25, 1},        {0.1, 1 / 1.6},
                                                    {0.5, HUGE_VAL}, {0.75, HUGE_VAL}, {1, HUGE_VAL}};
    for (const auto& [sigma, threshold] : thresholds) {
        ASSERT_TRUE(model.SetSigma(sigma));
        model.SetB(-3);
        EXPECT_EQ(model.RThreshold(), threshold) << sigma;
    }
}

// One interior node: u'0 = μ, u'2 = ν and one row, solved by hand.
TEST_F(WeightedSchemeTest, OneInteriorRowByHand)
{
    model.SetL(2);
    model.SetN(2);  // h = 1
    model.SetDt(0.5);
    model.SetB(1);
    model.SetAa(0.8);
    ASSERT_TRUE(model.SetSigma(0.25));
    Compile(&TExperiment::SetFuncFi, "x^2");
    Compile(&TExperiment::SetFuncF, "x+t");
    Compile(&TExperiment::SetFuncMu, "t");
    Compile(&TExperiment::SetFuncNu, "3");
    InitLayers();  // 0, 1, 4
    ASSERT_EQ(Step(), 0);
    // u'1·(1/Δt + b) − σc·(u'0 − 2u'1 + u'2) = u1/Δt + (1 − σ)c·(u0 − 2u1 + u2) + f, c = 0.8.
    const double c = 0.8, sigma = 0.25, mu = 0.5, nu = 3, f = 1.5;
    const double rhs = 1 / 0.5 + (1 - sigma) * c * (0 - 2 + 4) + f;
    EXPECT_DOUBLE_EQ(model.GetCur(1), (rhs + sigma * c * (mu + nu)) / (2 + 1 + 2 * sigma * c));
    EXPECT_EQ(model.GetCur(0), mu);
    EXPECT_EQ(model.GetCur(2), nu);
    EXPECT_EQ(model.t(), 0.5);
}

// Every row of the system holds for the layer solved, with ends of each kind.
TEST_F(WeightedSchemeTest, TheSolvedLayerSatisfiesEveryRow)
{
    model.SetK0(0.5);
    model.SetHL(2);
    model.SetTypeLeft(kFluxGiven);
    model.SetTypeRight(kHeatExchange);
    ASSERT_TRUE(model.SetSigma(0.7));
    Compile(&TExperiment::SetFuncF, "sin(x)*t");
    Compile(&TExperiment::SetFuncQ0, "1+t");
    Compile(&TExperiment::SetFuncQL, "2");
    InitLayers();
    ASSERT_EQ(Step(), 0);
    ASSERT_EQ(Step(), 0);
    const std::vector<double> prev = Prev(), next = Cur();
    const WeightedCoefficients k = MakeWeightedCoefficients(model.aa(), model.h(), model.dt(), model.b(), 0.7);
    int code = 0;
    for (std::size_t i = 1; i + 1 < next.size(); ++i) {
        const double f = model.CalcF(static_cast<double>(i) * model.h(), model.t(), code);
        const double rhs = InteriorRhs(prev, i, f, k);
        EXPECT_NEAR(InteriorResidual(next, i, rhs, k), 0, 1e-12 * std::abs(rhs)) << i;
    }
    const std::size_t n = next.size() - 1;
    EXPECT_NEAR(EndResidual(FluxRow(1 + model.t(), model.h(), 0.5), next[0], next[1]), 0, 1e-14);
    EXPECT_NEAR(EndResidual(ExchangeRow(2, 2, model.h()), next[n], next[n - 1]), 0, 1e-14);
}

TEST_F(WeightedSchemeTest, TheImplicitSchemeStaysBoundedFarBeyondTheExplicitThreshold)
{
    SineWithSawTooth(5, 1);
    const double initial = LargestMagnitude();
    for (int k = 0; k < 10000; ++k) {
        ASSERT_EQ(Step(), 0);
        ASSERT_LE(LargestMagnitude(), initial) << "layer " << k + 1;
    }
}

TEST_F(WeightedSchemeTest, AWeightBelowOneHalfBlowsUpPastItsThreshold)
{
    // σ = 0,25 has r* = 1: at r = 1,1 the saw-tooth of 10⁻¹⁰ grows past 10⁶ within 1000 layers.
    SineWithSawTooth(1.1, 0.25);
    int layers = 0;
    while (LargestMagnitude() <= 1e6 && layers < 1000) {
        ASSERT_EQ(Step(), 0);
        ++layers;
    }
    EXPECT_LT(layers, 1000);
    // The highest harmonic it is: neighbours of opposite signs.
    EXPECT_LT(model.GetCur(9) * model.GetCur(10), 0);
}

struct WeightedFault {
    const char* name;
    std::function<void(TExperiment&, ParamTable&)> setUp;  // before the layers are initialised
    std::function<void(TExperiment&, ParamTable&)> spoil;  // after
};

TEST_F(WeightedSchemeTest, AnyFailureLeavesTheWholePreviousLayer)
{
    const auto none = [](TExperiment&, ParamTable&) {};
    const WeightedFault cases[] = {
        {"zero time step", [](TExperiment& e, ParamTable&) { e.SetDt(0); }, none},
        {"zero k0 with a flux at the left",
         [](TExperiment& e, ParamTable&) {
             e.SetK0(0);
             e.SetTypeLeft(kFluxGiven);
         },
         none},
        // 1/Δt + b = 0 with a flux at both ends: the last pivot is zero.
        {"a zero pivot",
         [](TExperiment& e, ParamTable&) {
             e.SetN(2);
             e.SetDt(0.5);
             e.SetB(-2);
             e.SetTypeLeft(kFluxGiven);
             e.SetTypeRight(kFluxGiven);
         },
         none},
        {"a value too large", [](TExperiment& e, ParamTable&) { ASSERT_EQ(e.SetFuncFi("10^308"), ""); }, none},
        {"a parameter value that is no number", [](TExperiment& e, ParamTable&) { ASSERT_EQ(e.SetFuncF("c*x"), ""); },
         [](TExperiment&, ParamTable& p) { p.SetCell(1, 1, "abc"); }},
        {"an evaluation too large in the right end",
         [](TExperiment& e, ParamTable&) { ASSERT_EQ(e.SetFuncNu("exp(1000)"), ""); }, none},
    };
    for (const WeightedFault& c : cases) {
        for (double sigma : {0.5, 1.0}) {
            PlainParamTable table = NewTable();
            TExperiment e(table);
            ASSERT_TRUE(e.SetSigma(sigma));
            c.setUp(e, table);
            int code = -1;
            e.InitLayers(code);
            ASSERT_EQ(code, 0) << c.name;
            c.spoil(e, table);
            const double dt = e.dt();
            e.NextLayer(code);
            EXPECT_EQ(code, kStepFailed) << c.name << ", σ = " << sigma;
            EXPECT_EQ(e.t(), dt) << c.name;
            for (std::int32_t i = 0; i <= e.n(); ++i)
                ASSERT_EQ(e.GetCur(i), e.GetPrev(i)) << c.name << ", σ = " << sigma << ", node " << i;
        }
    }
}

// The functions are evaluated at the nodes, and in the order, of the explicit step: each
// slot was last bound at the same place, and a source that fails half-way along the rod
// leaves both ends unevaluated.
TEST_F(WeightedSchemeTest, TheFunctionsAreEvaluatedWhereTheExplicitStepEvaluatesThem)
{
    struct Case {
        std::uint8_t left, right;
        const char* f;
        int code;
    };
    for (const Case& c :
         {Case{kTemperatureGiven, kFluxGiven, "0,6", 0}, Case{kHeatExchange, kTemperatureGiven, "x*t", 0},
          Case{kFluxGiven, kHeatExchange, "exp(100*x)", kStepFailed}}) {
        std::array<std::vector<std::string>, kSlotCount> bound[2];
        for (double sigma : {0.0, 0.5}) {
            PlainParamTable table = NewTable();
            TExperiment e(table);
            ASSERT_TRUE(e.SetSigma(sigma));
            ASSERT_EQ(e.SetFuncF(c.f), "");
            e.SetTypeLeft(c.left);
            e.SetTypeRight(c.right);
            int code = 0;
            e.InitLayers(code);
            e.NextLayer(code);
            ASSERT_EQ(code, c.code) << c.f;
            for (int s = 0; s < kSlotCount; ++s)
                bound[sigma > 0][static_cast<std::size_t>(s)] = e.Slot(static_cast<SlotId>(s)).varValues();
        }
        EXPECT_EQ(bound[0], bound[1]) << c.f;
        if (c.code != 0) {
            EXPECT_TRUE(bound[1][static_cast<std::size_t>(SlotId::Q0)].empty());
        }
    }
}

// An end of an unknown kind keeps its value as the explicit step keeps it, the weight acting on the
// rest of the layer.
TEST_F(WeightedSchemeTest, AnEndOfAnUnknownKindKeepsItsValue)
{
    struct Case {
        std::uint8_t left, right;
    };
    for (const Case& c : {Case{5, kFluxGiven}, Case{kHeatExchange, 200}}) {
        std::vector<double> layers[2];
        for (double sigma : {0.0, 1.0}) {
            PlainParamTable table = NewTable();
            TExperiment e(table);
            ASSERT_TRUE(e.SetSigma(sigma));
            e.SetN(10);
            e.SetTypeLeft(c.left);
            e.SetTypeRight(c.right);
            int code = 0;
            e.InitLayers(code);
            const double kept[] = {e.GetCur(0), e.GetCur(10)};
            for (int k = 0; k < 5; ++k) {
                e.NextLayer(code);
                ASSERT_EQ(code, 0);
            }
            if (c.left > kHeatExchange) {
                EXPECT_EQ(e.GetCur(0), kept[0]);
            }
            if (c.right > kHeatExchange) {
                EXPECT_EQ(e.GetCur(10), kept[1]);
            }
            for (std::int32_t i = 0; i <= e.n(); ++i)
                layers[sigma > 0].push_back(e.GetCur(i));
        }
        EXPECT_NE(layers[0], layers[1]);
    }
}

// One interval: the two rows of the ends solved together, u(x,0) = x on [0; 1], Δt = 0,1. Where
// both ends give a flux the rows say the same thing twice and no layer is had.
TEST_F(WeightedSchemeTest, OneIntervalSolvesItsTwoByTwoSystemOrRefusesASingularOne)
{
    struct Case {
        const char* name;
        std::uint8_t left, right;
        int code;
        std::array<double, 2> layer;  // of layer 1
    };
    const Case cases[] = {
        // 2u0 - u1 = Q0·h0·h = 1 and u1 = ν = 3: u0 = 2, where the explicit order gives 1.
        {"exchange and temperature", kHeatExchange, kTemperatureGiven, 0, {2, 3}},
        // u1 - u0 = QL·h/kL = 3 and u0 = μ = 0,5.
        {"temperature and flux", kTemperatureGiven, kFluxGiven, 0, {0.5, 3.5}},
        {"flux at both ends", kFluxGiven, kFluxGiven, kStepFailed, {0, 1}},
    };
    for (const Case& c : cases) {
        for (double sigma : {0.5, 1.0}) {
            PlainParamTable table = NewTable();
            TExperiment e(table);
            ASSERT_TRUE(e.SetSigma(sigma));
            e.SetL(1);
            e.SetN(1);
            e.SetDt(0.1);
            e.SetH0(1);
            e.SetK0(1);
            e.SetKL(1);
            e.SetTypeLeft(c.left);
            e.SetTypeRight(c.right);
            ASSERT_EQ(e.SetFuncFi("x"), "");
            ASSERT_EQ(e.SetFuncQ0("1"), "");
            ASSERT_EQ(e.SetFuncMu("0,5"), "");
            ASSERT_EQ(e.SetFuncNu("3"), "");
            ASSERT_EQ(e.SetFuncQL("3"), "");
            int code = -1;
            e.InitLayers(code);
            e.NextLayer(code);
            EXPECT_EQ(code, c.code) << c.name;
            EXPECT_EQ(e.GetCur(0), c.layer[0]) << c.name << ", σ = " << sigma;
            EXPECT_EQ(e.GetCur(1), c.layer[1]) << c.name << ", σ = " << sigma;
            if (c.code != 0) {
                ASSERT_TRUE(e.lastStepFailure());
                EXPECT_EQ(e.lastStepFailure()->kind, FailureKind::SingularSystem);
            }
        }
    }
}

TEST_F(WeightedSchemeTest, AWeightSetBackToZeroStepsAsIfNeverSet)
{
    PlainParamTable table = NewTable();
    TExperiment untouched(table);
    ASSERT_TRUE(model.SetSigma(0.5));
    InitLayers();
    ASSERT_EQ(Step(), 0);
    ASSERT_TRUE(model.SetSigma(0));
    int code = 0;
    untouched.InitLayers(code);
    InitLayers();
    for (int k = 0; k < 20; ++k) {
        ASSERT_EQ(Step(), 0);
        ASSERT_EQ(Step(untouched), 0);
    }
    for (std::int32_t i = 0; i <= model.n(); ++i)
        ASSERT_EQ(model.GetCur(i), untouched.GetCur(i)) << i;
}

// The compiled evaluation serves the weighted step too: the same layers bit for bit as the
// textual reference, with parameters, t and the three kinds of end.
TEST_F(WeightedSchemeTest, CompiledAndTextualEvaluationGiveTheSameLayers)
{
    struct Problem {
        std::uint8_t left, right;
        const char* f;
        const char* q0;
        const char* ql;
        double sigma;
    };
    const Problem problems[] = {
        {kTemperatureGiven, kTemperatureGiven, "c*sin(x)*exp(0-t)+x^2/l", "0", "0", 0.5},
        {kFluxGiven, kHeatExchange, "f2(x/l*2-1)*t", "c*t", "1+t", 1},
        {kHeatExchange, kFluxGiven, "sqrt(x)+0,1", "ln(1+t)", "c", 0.3},
    };
    for (const Problem& p : problems) {
        std::vector<double> layers[2];
        for (bool textual : {false, true}) {
            PlainParamTable table = NewTable();
            TExperiment e(table);
            ASSERT_EQ(e.SetFuncF(p.f), "");
            ASSERT_EQ(e.SetFuncQ0(p.q0), "");
            ASSERT_EQ(e.SetFuncQL(p.ql), "");
            table.SetCell(1, 1, "2,5");
            e.SetTextualEvaluation(textual);
            ASSERT_TRUE(e.SetSigma(p.sigma));
            e.SetTypeLeft(p.left);
            e.SetTypeRight(p.right);
            int code = 0;
            e.InitLayers(code);
            for (int k = 0; k < 20; ++k) {
                e.NextLayer(code);
                ASSERT_EQ(code, 0) << p.f;
                for (std::int32_t i = 0; i <= e.n(); ++i)
                    layers[textual].push_back(e.GetCur(i));
            }
        }
        ASSERT_EQ(layers[0].size(), layers[1].size());
        for (std::size_t k = 0; k < layers[0].size(); ++k)
            ASSERT_EQ(std::bit_cast<std::uint64_t>(layers[0][k]), std::bit_cast<std::uint64_t>(layers[1][k]))
                << p.f << ", value " << k;
    }
}

}  // namespace
}  // namespace teplo::testing
