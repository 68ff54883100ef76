#include "model_fixture.h"

#include "engine/errors.h"
#include "experiment/difference_scheme.h"

#include <cmath>
#include <functional>
#include <random>
#include <vector>

namespace teplo::testing {
namespace {

class SchemeTest : public ModelTest {
protected:
    // The code starts at -1, so a step that failed to set it could not pass for a success.
    int Step()
    {
        int code = -1;
        model.NextLayer(code);
        return code;
    }
};

TEST_F(SchemeTest, ConvergenceCoefficient)
{
    // The coefficient is r = aa*dt/h^2. By default h = 10/50 = 0.2 and dt = 0.1/30, hence
    // 0.00333/0.04 = 1/12; with n = 10 the step h is 1 and r equals aa*dt. The coefficient b plays
    // no part.
    EXPECT_DOUBLE_EQ(model.GetR(), 1.0 / 12);
    model.SetN(10);
    model.SetDt(0.5);
    EXPECT_EQ(model.GetR(), 0.5);
    model.SetB(-7);
    EXPECT_EQ(model.GetR(), 0.5);
    model.SetAa(2);
    EXPECT_EQ(model.GetR(), 1);
}

TEST_F(SchemeTest, NodesOutsideTheRodReadAsMinusOne)
{
    InitLayers();
    // The default rod has nodes 0 to 50, so 51 is the first index past the end; the extreme
    // integers check that the range test itself does not overflow.
    for (std::int32_t i : {-1, 51, INT32_MIN, INT32_MAX}) {
        EXPECT_EQ(model.GetCur(i), -1) << i;
        EXPECT_EQ(model.GetPrev(i), -1) << i;
    }
}

TEST_F(SchemeTest, DefaultProblemStartsFromTheInitialTemperature)
{
    // Two steps first, so that InitLayers has a used time and used layers to reset.
    Step();
    Step();
    InitLayers();
    EXPECT_EQ(model.t(), 0);
    EXPECT_EQ(Prev(), std::vector<double>(51, 0.0));
    EXPECT_DOUBLE_EQ(model.GetCur(0), 0.1);
    EXPECT_NEAR(model.GetCur(50), 0.3 * std::sin(3.14) + 1.1, 1e-14);

    EXPECT_EQ(Step(), 0);
    EXPECT_DOUBLE_EQ(model.GetCur(0), 0.6);
    EXPECT_DOUBLE_EQ(model.GetCur(50), 0.6);
    EXPECT_EQ(model.t(), 0.1 / 30);
    // The previous layer now holds what was current before the step.
    EXPECT_DOUBLE_EQ(model.GetPrev(0), 0.1);
}

TEST_F(SchemeTest, TwoInteriorNodesByHand)
{
    model.SetL(3);
    model.SetN(3);
    model.SetDt(0.1);
    model.SetB(1);
    Compile(&TExperiment::SetFuncFi, "x^2");
    Compile(&TExperiment::SetFuncF, "x+t");
    InitLayers();
    EXPECT_EQ(Step(), 0);
    // (u[i]/dt + (u[i-1] + u[i+1] - 2u[i])*aa/h^2 + f(i*h, dt)) / (1/dt + b), all from the old layer.
    EXPECT_DOUBLE_EQ(model.GetCur(1), (10 + 2 + 1.1) / 11);
    // The old layer is 0, 1, 4, 9 with h = 1. Node 2 gives 4/0.1 = 40, then 1 + 9 - 8 = 2, then f
    // = 2 + 0.1, all over 1/0.1 + 1 = 11.
    EXPECT_DOUBLE_EQ(model.GetCur(2), (40 + 2 + 2.1) / 11);
    // Boundary values are taken at the new time.
    Compile(&TExperiment::SetFuncMu, "t");
    // The second step ends at t = 0.2, so the ends are 0.2 and 0.4; the old time would give half
    // of that.
    Compile(&TExperiment::SetFuncNu, "2*t");
    EXPECT_EQ(Step(), 0);
    EXPECT_DOUBLE_EQ(model.GetCur(0), 0.2);
    EXPECT_DOUBLE_EQ(model.GetCur(3), 0.4);
}

TEST_F(SchemeTest, AConstantStateStaysConstant)
{
    // Without b and f nothing drains or feeds the rod, and the default end temperatures are 0.6 as
    // well, so only rounding can move a node.
    model.SetB(0);
    Compile(&TExperiment::SetFuncF, "0");
    Compile(&TExperiment::SetFuncFi, "0,6");
    InitLayers();
    for (int k = 0; k < 100; ++k)
        ASSERT_EQ(Step(), 0);
    for (double u : Cur())
        EXPECT_NEAR(u, 0.6, 1e-12);
}

struct EndCase {
    std::uint8_t type;
    const char* given;  // the temperature, flux or medium that keeps u = x + 1
};

// u = x + 1 on [0; 10] is a steady state of u_t = u_xx under each kind of end:
// at x = 0 the temperature 1, the flux -k0 (k0 = 0.5), the medium 1 - 1/h0 (h0 = 0.5);
// at x = 10 the temperature 11, the flux kL (kL = 0.25), the medium 11 + 1/hL (hL = 0.25).
TEST_F(SchemeTest, ALinearSteadyStateHoldsUnderEveryKindOfEnd)
{
    const EndCase left[] = {{0, "1"}, {1, "-0,5"}, {2, "-1"}};
    const EndCase right[] = {{0, "11"}, {1, "0,25"}, {2, "15"}};
    model.SetB(0);
    model.SetK0(0.5);
    model.SetH0(0.5);
    model.SetKL(0.25);
    model.SetHL(0.25);
    Compile(&TExperiment::SetFuncF, "0");
    Compile(&TExperiment::SetFuncFi, "x+1");
    for (const EndCase& l : left) {
        for (const EndCase& r : right) {
            model.SetTypeLeft(l.type);
            model.SetTypeRight(r.type);
            // Kind 0 reads its own temperature function, while the flux and the medium share Q0 at
            // the left and QL at the right.
            Compile(l.type == 0 ? &TExperiment::SetFuncMu : &TExperiment::SetFuncQ0, l.given);
            Compile(r.type == 0 ? &TExperiment::SetFuncNu : &TExperiment::SetFuncQL, r.given);
            InitLayers();
            for (int k = 0; k < 50; ++k)
                ASSERT_EQ(Step(), 0);
            const std::vector<double> u = Cur();
            for (std::size_t i = 0; i < u.size(); ++i)
                ASSERT_NEAR(u[i], 0.2 * static_cast<double>(i) + 1, 1e-9)
                    << "left " << int(l.type) << ", right " << int(r.type) << ", node " << i;
        }
    }
}

TEST_F(SchemeTest, WithOneIntervalTheEndsLeanOnEachOther)
{
    model.SetL(1);
    model.SetN(1);
    model.SetDt(0);  // no interior node divides by it
    model.SetTypeLeft(1);
    model.SetTypeRight(1);
    model.SetK0(0.5);
    model.SetKL(0.25);
    Compile(&TExperiment::SetFuncFi, "x");
    Compile(&TExperiment::SetFuncQ0, "1");
    Compile(&TExperiment::SetFuncQL, "1");
    InitLayers();
    EXPECT_EQ(Step(), 0);
    // Left from the old node 1, right from the new node 0.
    EXPECT_EQ(model.GetCur(0), 1 + 1 / 0.5);
    EXPECT_EQ(model.GetCur(1), 3 + 1 / 0.25);
}

TEST_F(SchemeTest, AnUnknownKindLeavesItsEndAlone)
{
    model.SetTypeLeft(5);
    model.SetTypeRight(200);
    // Both functions would give a code if evaluated, so the zero codes below show that an unknown
    // kind does not evaluate its function.
    Compile(&TExperiment::SetFuncMu, "1/0");
    Compile(&TExperiment::SetFuncNu, "ln(0)");
    InitLayers();
    const double left = model.GetCur(0), right = model.GetCur(50);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(Step(), 0);
        EXPECT_EQ(model.GetCur(0), left);
        EXPECT_EQ(model.GetCur(50), right);
    }
}

TEST_F(SchemeTest, TheInitialLayerReportsItsFirstCode)
{
    // Code 2 at x = 0 and 0.2, code 1 at x = 0.6, none elsewhere.
    Compile(&TExperiment::SetFuncFi, "sqrt(x-0,3)+1/(x-0,6)");
    int code = 0;
    model.InitLayers(code);
    // The later code 1 does not replace the first, and evaluation goes on to the last node.
    EXPECT_EQ(code, 2);
    EXPECT_NEAR(model.GetCur(50), std::sqrt(9.7) + 1 / 9.4, 1e-12);
}

TEST_F(SchemeTest, TheInitialLayerRaisesWhatTheEvaluationRaises)
{
    Compile(&TExperiment::SetFuncFi, "c*x");
    // Resetting the table after the compilation removes c. Here the exception leaves InitLayers,
    // whereas NextLayer turns the same loss into code 1.
    InitParamTable(params);
    int code = 0;
    EXPECT_THROW(model.InitLayers(code), MissingParameterError);
}

struct CodeCase {
    const char* name;
    std::uint8_t typeRight;
    const char* f;
    const char* mu;
    const char* right;  // nu or QL
    int code;
};

TEST_F(SchemeTest, TheStepReportsTheFirstCodeOfInteriorThenLeftThenRight)
{
    // The left end keeps kind 0 throughout, so mu is always in use; the differing codes within a
    // case tell which evaluation was reported.
    const CodeCase cases[] = {
        {"f fails at node 1 only", 0, "1/(x-0,2)", "0", "0", 1},
        {"first of two interior codes", 0, "sqrt(x-0,3)+1/(x-0,6)", "0", "0", 2},
        {"left before right", 1, "0", "ln(t-1)", "1/(t-t)", 2},
        {"right alone", 1, "0", "0", "1/(t-t)", 1},
        {"interior before both ends", 1, "(x-0,4)^0", "ln(t-1)", "1/(t-t)", 4},
    };
    // The weighted scheme evaluates in the same order and combines its codes alike.
    for (double sigma : {0.0, 0.5}) {
        ASSERT_TRUE(model.SetSigma(sigma));
        for (const CodeCase& c : cases) {
            model.SetTypeRight(c.typeRight);
            Compile(&TExperiment::SetFuncF, c.f);
            Compile(&TExperiment::SetFuncMu, c.mu);
            Compile(c.typeRight == 0 ? &TExperiment::SetFuncNu : &TExperiment::SetFuncQL, c.right);
            InitLayers();
            EXPECT_EQ(Step(), c.code) << c.name << ", σ = " << sigma;
            // A code does not stop the step: the right end is still computed.
            const double expectedRight = c.typeRight == 0 ? 0 : model.GetCur(49);
            EXPECT_NEAR(model.GetCur(50), expectedRight, sigma == 0 ? 0 : 1e-12) << c.name << ", σ = " << sigma;
        }
    }
}

// How far a failing step got in its order of interior, left end, right end. The right end comes
// last, so no failure here leaves it computed.
enum class Reached { Nothing, Interior, InteriorAndLeft };

struct FaultCase {
    const char* name;
    std::function<void(TExperiment&, ParamTable&)> setUp;  // before the layers are initialised
    // Runs once the initial layer is ready, for faults that would otherwise spoil InitLayers
    // instead of the step.
    std::function<void(TExperiment&, ParamTable&)> spoil;  // after
    Reached reached;
};

TEST_F(SchemeTest, EveryFailureEndsTheStepWithCodeOneWhereItOccurs)
{
    const auto none = [](TExperiment&, ParamTable&) {};
    const FaultCase cases[] = {
        {"zero time step", [](TExperiment& e, ParamTable&) { e.SetDt(0); }, none, Reached::Nothing},
        {"1/dt + b is zero",
         [](TExperiment& e, ParamTable&) {
             e.SetDt(0.5);
             e.SetB(-2);
         },
         none, Reached::Nothing},
        {"zero k0 with a flux at the left",
         [](TExperiment& e, ParamTable&) {
             e.SetK0(0);
             e.SetTypeLeft(1);
         },
         none, Reached::Interior},
        {"zero kL with a flux at the right",
         [](TExperiment& e, ParamTable&) {
             e.SetKL(0);
             e.SetTypeRight(1);
         },
         none, Reached::InteriorAndLeft},
        {"an interior value too large", [](TExperiment& e, ParamTable&) { ASSERT_EQ(e.SetFuncFi("10^308"), ""); }, none,
         Reached::Nothing},
        {"a flux too large at the left",
         [](TExperiment& e, ParamTable&) {
             e.SetTypeLeft(1);
             e.SetK0(1e-10);
             ASSERT_EQ(e.SetFuncQ0("10^300"), "");
         },
         none, Reached::Interior},
        {"0/0 from a vanishing space step",
         [](TExperiment& e, ParamTable&) {
             e.SetAa(0);
             e.SetL(1e-198);
         },
         none, Reached::Nothing},
        {"a value that is no number", [](TExperiment& e, ParamTable&) { ASSERT_EQ(e.SetFuncF("c*x"), ""); },
         [](TExperiment&, ParamTable& p) { p.SetCell(1, 1, "abc"); }, Reached::Nothing},
        {"a parameter lost from the table", [](TExperiment& e, ParamTable&) { ASSERT_EQ(e.SetFuncF("c*x"), ""); },
         [](TExperiment&, ParamTable& p) { InitParamTable(p); }, Reached::Nothing},
        {"an evaluation too large in f", [](TExperiment& e, ParamTable&) { ASSERT_EQ(e.SetFuncF("exp(1000)"), ""); },
         none, Reached::Nothing},
        {"an evaluation too large in mu", [](TExperiment& e, ParamTable&) { ASSERT_EQ(e.SetFuncMu("exp(1000)"), ""); },
         none, Reached::Interior},
        {"an undefined evaluation in QL",
         [](TExperiment& e, ParamTable&) {
             e.SetTypeRight(2);
             ASSERT_EQ(e.SetFuncQL("(0-8)^(1/3)"), "");
         },
         none, Reached::InteriorAndLeft},
    };
    for (const FaultCase& c : cases) {
        PlainParamTable table = NewTable();
        TExperiment e(table);
        ASSERT_EQ(e.SetFuncF("1"), "");
        c.setUp(e, table);
        int code = -1;
        e.InitLayers(code);
        ASSERT_EQ(code, 0) << c.name;
        c.spoil(e, table);
        const double dt = e.dt();

        e.NextLayer(code);
        EXPECT_EQ(code, 1) << c.name;
        EXPECT_EQ(e.t(), dt) << c.name;
        const std::int32_t n = e.n();
        const bool interior = c.reached != Reached::Nothing;
        const bool left = c.reached == Reached::InteriorAndLeft;
        for (std::int32_t i = 1; i < n; ++i)
            EXPECT_EQ(e.GetCur(i) != e.GetPrev(i), interior) << c.name << ", node " << i;
        EXPECT_EQ(e.GetCur(0) != e.GetPrev(0), left) << c.name;
        EXPECT_EQ(e.GetCur(n), e.GetPrev(n)) << c.name;
    }
}

// A product and the sum it goes into are two roundings: a build that fuses them into
// one fma (GCC does so by default wherever the target has FMA) gives other layers.
TEST_F(SchemeTest, ProductAndSumOfANodeAreRoundedApart)
{
    // One interior node: u1 = (0 / dt + (u0 + (u2 - 2 * 0)) * aa + f) / (1 / dt + b) with
    // u0 = u2 = 0,3, dt = 1, b = 0, h = 1: 0,6 * 0,1 - 0,06 in two roundings.
    model.SetN(2);
    model.SetL(2);
    model.SetAa(0.1);
    model.SetB(0);
    model.SetDt(1);
    Compile(&TExperiment::SetFuncFi, "0,3*(1-x)^2");
    Compile(&TExperiment::SetFuncF, "0-0,06");
    InitLayers();
    ASSERT_EQ(Cur(), (std::vector<double>{0.3, 0, 0.3}));
    EXPECT_EQ(Step(), 0);

    volatile double product = 0.6 * 0.1;  // stored, so rounded on its own
    const double apart = product - 0.06;
    ASSERT_NE(apart, std::fma(0.6, 0.1, -0.06));  // the case tells the two apart
    EXPECT_EQ(model.GetCur(1), apart);
}

TEST(InteriorNodes, RoundEachProductAndSumApartOnEveryRoad)
{
    // The four-lane road and the one-node tail alike: 67 nodes from random neighbours.
    std::mt19937_64 gen(3);
    std::uniform_real_distribution<double> value(-1, 1);
    std::vector<double> prev(69), f(67), cur(69, 0);
    for (double& v : prev)
        v = value(gen);
    for (double& v : f)
        v = value(gen);
    const InteriorCoefficients k = MakeInteriorCoefficients(0.1, 1, 1, 0);
    ASSERT_EQ(InteriorNodes(prev.data(), cur.data(), f.data(), 1, f.size(), k), 1 + f.size());
    int fusedDiffers = 0;
    for (std::size_t i = 1; i <= f.size(); ++i) {
        const double a = prev[i + 1] - 2 * prev[i];
        const double sum = prev[i - 1] + a;
        volatile double product = sum * k.diffusion;  // stored, so rounded on its own
        const double apart = (prev[i] / k.dt + (product + f[i - 1])) / k.denominator;
        EXPECT_EQ(cur[i], apart) << i;
        fusedDiffers += (prev[i] / k.dt + std::fma(sum, k.diffusion, f[i - 1])) / k.denominator != apart;
    }
    EXPECT_GT(fusedDiffers, 0);  // the case tells the two apart
}

}  // namespace
}  // namespace teplo::testing
