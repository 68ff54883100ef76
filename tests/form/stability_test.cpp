// What the student is told of stability: the scheme's name and threshold, the amplification
// factor, the refusal of r and the growth guard of an unstable run allowed.

#include "model_fixture.h"

#include "form/demo_rules.h"
#include "form/entry_boxes.h"
#include "form/stability.h"

#include <cmath>
#include <numbers>

namespace teplo::testing {
namespace {

TEST(Stability, SchemeNamesAndLinesWithTheSeparator)
{
    SetDecimalSeparator(',');
    EXPECT_EQ(SchemeName(0), "явная (σ = 0)");
    EXPECT_EQ(SchemeName(0.5), "Кранка — Николсон (σ = 0,5)");
    EXPECT_EQ(SchemeName(1), "неявная (σ = 1)");
    EXPECT_EQ(SchemeName(0.3), "с весами (σ = 0,3)");
    EXPECT_EQ(StabilityLine(0.5), "схема устойчива при r < 0,5");
    EXPECT_EQ(StabilityLine(1.25), "схема устойчива при r < 1,25");
    EXPECT_EQ(StabilityLine(HUGE_VAL), "схема устойчива при любом r");
    EXPECT_EQ(GrowthMessage(0.6), "Решение неограниченно растёт: схема неустойчива при r = 0,6");
    EXPECT_EQ(SchemeSentence(1), "Решение находится по схеме с весами σ = 1 (неявной), устойчивой при любом r.");
    EXPECT_EQ(SchemeSentence(0.25), "Решение находится по схеме с весами σ = 0,25, устойчивой при r = a²·Δt/h² < 1.");
    SetDecimalSeparator('.');
    EXPECT_EQ(SchemeName(0.5), "Кранка — Николсон (σ = 0.5)");
    SetDecimalSeparator(',');
}

TEST(Stability, TheFactorOfAModePerLayer)
{
    // φ = 0 is damped by b alone; φ = π by the scheme.
    EXPECT_DOUBLE_EQ(AmplificationFactor(0.4, 0, 0.5, 0), 1 / 1.5);
    EXPECT_DOUBLE_EQ(AmplificationFactor(0.4, 0, 0, std::numbers::pi), 1 - 1.6);
    EXPECT_DOUBLE_EQ(AmplificationFactor(5, 1, 0, std::numbers::pi), 1 / 21.0);
    EXPECT_DOUBLE_EQ(AmplificationFactor(5, 0.5, 0, std::numbers::pi), -9 / 11.0);
}

class StabilityModel : public ModelTest {};

TEST_F(StabilityModel, StartRefusesAtTheThresholdOfTheWeightUnlessAllowed)
{
    struct Case {
        double sigma, dt;  // h = 0.2: r = 25·dt
        bool refused, guarded;
    };
    const Case cases[] = {
        {0, 0.0199, false, false},   {0, 0.0201, true, false}, {0.25, 0.0399, false, false},
        {0.25, 0.0401, true, false}, {0.5, 400, false, false}, {1, 4e5, false, false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(model.SetSigma(c.sigma));
        model.SetDt(c.dt);
        EXPECT_EQ(RunRefused(model, false), c.refused) << c.sigma << ", r = " << model.GetR();
        EXPECT_FALSE(RunRefused(model, true));
        EXPECT_EQ(RunGuarded(model, true), c.refused) << c.sigma;
        EXPECT_FALSE(RunGuarded(model, false));
    }
}

TEST_F(StabilityModel, TheGuardTakesItsLimitFromTheInitialLayer)
{
    struct Case {
        const char* fi;
        double limit;
    };
    for (const Case& c : {Case{"0,5-x", 9.5e6}, Case{"0", 1e6}, Case{"0-2", 2e6}}) {
        Compile(&TExperiment::SetFuncFi, c.fi);
        InitLayers();
        GrowthGuard guard;
        guard.Start(model);
        EXPECT_DOUBLE_EQ(guard.Limit(), c.limit) << c.fi;
        EXPECT_FALSE(guard.Exceeded(model));
        Compile(&TExperiment::SetFuncFi, "x*" + RealForm(c.limit / 10) + "+0,000001");
        InitLayers();
        EXPECT_TRUE(guard.Exceeded(model)) << c.fi;
    }
}

// After each layer: the growth of an unstable run allowed, then layer m in the T-and-m mode.
TEST_F(StabilityModel, TheRulesOfEveryLayer)
{
    PlainEntryBoxes entries;
    GrowthGuard guard;
    const auto after = [&](std::int64_t layer) { return JudgedLayer(model, guard, DemoStops(model, entries), layer); };
    model.SetL(1);
    model.SetN(20);
    model.SetB(0);
    model.SetT(1);
    model.SetM(100);  // r = 4
    Compile(&TExperiment::SetFuncF, "0");
    Compile(&TExperiment::SetFuncMu, "0");
    Compile(&TExperiment::SetFuncNu, "0");
    Compile(&TExperiment::SetFuncFi, "sin(3,14159265358979*x)+0,0000000001*cos(62,8318530717958*x)");
    InitLayers();
    guard.Start(model);
    EXPECT_EQ(after(100), LayerVerdict::Kind::Go);  // Δt mode: no stop at T
    entries.SetDeltaTMode(false);
    EXPECT_EQ(after(100), LayerVerdict::Kind::Go);  // not ticked
    entries.SetChecked(Check::StopAtT, true);
    EXPECT_EQ(after(99), LayerVerdict::Kind::Go);
    EXPECT_EQ(after(100), LayerVerdict::Kind::Reached);
    EXPECT_EQ(after(101), LayerVerdict::Kind::Go);

    // r = 4 blows the explicit scheme up; allowed, the guard stops it before overflow.
    entries.SetChecked(Check::Unstable, true);
    std::int64_t layer = 0;
    LayerVerdict::Kind verdict = LayerVerdict::Kind::Go;
    while (verdict == LayerVerdict::Kind::Go && layer < 1000) {
        int code = -1;
        model.NextLayer(code);
        ASSERT_EQ(code, 0) << layer;
        verdict = after(++layer);
    }
    EXPECT_EQ(verdict, LayerVerdict::Kind::Grown);
    EXPECT_LT(layer, 100);  // before layer m
    double largest = 0;
    for (double u : Cur())
        largest = std::max(largest, std::abs(u));
    EXPECT_GT(largest, 1e6);
    EXPECT_LT(largest, 1e6 * 1e3);  // caught in its first layers past the limit
}

}  // namespace
}  // namespace teplo::testing
