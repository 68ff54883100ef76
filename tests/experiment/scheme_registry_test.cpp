// The one place a scheme is chosen by σ, and the model asking the scheme it holds.

#include "model_fixture.h"

#include "experiment/scheme_registry.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <string_view>
#include <utility>

namespace teplo::testing {
namespace {

TEST(SchemeRegistry, EachWeightGetsItsSchemeAndItsThresholdMatchesItsFactor)
{
    for (double sigma : {0.0, 0.25, 0.4, 0.5, 1.0}) {
        SCOPED_TRACE(sigma);
        const std::unique_ptr<DifferenceScheme> scheme = MakeScheme(sigma);
        ASSERT_NE(scheme, nullptr);
        EXPECT_TRUE(SchemeTakes(sigma));
        EXPECT_EQ(scheme->Weight(), sigma);
        EXPECT_EQ(scheme->SolvesSystem(), sigma > 0);
        // The fastest mode, φ = π, is the first to grow once r passes r*.
        const double threshold = scheme->StabilityThreshold();
        const auto g = [&](double r) { return std::abs(scheme->AmplificationFactor(r, 0, std::numbers::pi)); };
        if (std::isinf(threshold)) {
            EXPECT_LE(g(1e6), 1);
        } else {
            EXPECT_LE(g(0.99 * threshold), 1);
            EXPECT_GT(g(1.01 * threshold), 1);
        }
    }
}

TEST(SchemeRegistry, AWeightNoSchemeTakesIsRefusedAndTheModelKeepsItsScheme)
{
    PlainParamTable table;
    InitParamTable(table);
    TExperiment model(table);
    ASSERT_TRUE(model.SetSigma(0.5));
    for (double sigma : {-0.1, 1.5, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(sigma);
        EXPECT_EQ(MakeScheme(sigma), nullptr);
        EXPECT_FALSE(SchemeTakes(sigma));
        EXPECT_THROW(SchemeOf(sigma), std::invalid_argument);
        EXPECT_FALSE(model.SetSigma(sigma));
        EXPECT_EQ(model.Scheme().Weight(), 0.5);
        EXPECT_EQ(model.RThreshold(), model.Scheme().StabilityThreshold());
    }
}

class SchemeSeamTest : public ModelTest {};

TEST_F(SchemeSeamTest, TheModelStepsWithTheSchemeOfItsWeight)
{
    Compile(&TExperiment::SetFuncFi, "sin(x)");
    const std::pair<double, std::string_view> schemes[] = {{0.0, "явная"}, {0.3, "с весами"}, {1.0, "неявная"}};
    for (const auto& [sigma, name] : schemes) {
        SCOPED_TRACE(sigma);
        ASSERT_TRUE(model.SetSigma(sigma));
        EXPECT_EQ(model.Scheme().Weight(), sigma);
        EXPECT_TRUE(model.Scheme().Name().starts_with(name)) << model.Scheme().Name();
        InitLayers();
        int code = -1;
        model.NextLayer(code);
        ASSERT_EQ(code, 0);
        // Node 1 of the new layer: from its neighbours on the previous layer alone, or solving
        // its row of the system.
        const std::array<double, 3> prev = {model.GetPrev(0), model.GetPrev(1), model.GetPrev(2)};
        const std::array<double, 3> next = {model.GetCur(0), model.GetCur(1), model.GetCur(2)};
        const double f = 0.6;
        if (model.Scheme().SolvesSystem()) {
            EXPECT_NEAR(*model.Scheme().InteriorResidual(model, prev, next, f), 0, 1e-12);
        } else {
            const double diffusion = model.aa() / (model.h() * model.h());
            const double explicitValue = (prev[1] / model.dt() + diffusion * (prev[0] - 2 * prev[1] + prev[2]) + f) /
                                         (1 / model.dt() + model.b());
            EXPECT_NEAR(next[1], explicitValue, 1e-12);
            EXPECT_EQ(model.Scheme().InteriorResidual(model, prev, next, f), std::nullopt);
        }
    }
}

// One interval has no interior row: the weighted layer solves the rows of its two ends together,
// where the explicit one computes them one after the other.
TEST_F(SchemeSeamTest, ALayerOfOneIntervalSolvesTheRowsOfItsEnds)
{
    model.SetN(1);
    model.SetTypeLeft(kFluxGiven);
    model.SetTypeRight(kHeatExchange);
    std::vector<std::vector<double>> layers;
    for (double sigma : {0.0, 0.5}) {
        ASSERT_TRUE(model.SetSigma(sigma));
        EXPECT_EQ(model.Scheme().SolvesSystem(), sigma > 0);
        InitLayers();
        int code = -1;
        model.NextLayer(code);
        ASSERT_EQ(code, 0);
        layers.push_back(Cur());
    }
    const double t = model.t(), h = model.h();
    int code = 0;
    const EndRow left = FluxRow(model.CalcQ0(t, code), h, model.k0());
    const EndRow right = ExchangeRow(model.CalcQL(t, code), model.hL(), h);
    const std::vector<double>& weighted = layers[1];
    EXPECT_NEAR(EndResidual(left, weighted[0], weighted[1]), 0, 1e-13);
    EXPECT_NEAR(EndResidual(right, weighted[1], weighted[0]), 0, 1e-13);
    EXPECT_NE(layers[0], layers[1]);
}

}  // namespace
}  // namespace teplo::testing
