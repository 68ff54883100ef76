// The system of a layer as the system view and teplo-run's --system show it: the rows the scheme
// solved, the sweep's coefficients, the layer's values and residuals; for σ = 0 each node's formula.

#include "model_fixture.h"

#include "form/layer_system.h"

#include <cmath>
#include <sstream>
#include <string>

namespace teplo::testing {
namespace {

class LayerSystemTest : public ModelTest {
protected:
    // u(x,0) = x on [0; 1] with a source, heat exchange at the left, a flux at the right.
    void Steps(std::int32_t n, double sigma, int layers)
    {
        model.SetL(1);
        model.SetN(n);
        model.SetB(0.5);
        model.SetDt(0.01);
        model.SetH0(1);
        model.SetKL(2);
        model.SetTypeLeft(kHeatExchange);
        model.SetTypeRight(kFluxGiven);
        ASSERT_TRUE(model.SetSigma(sigma));
        Compile(&TExperiment::SetFuncFi, "x");
        Compile(&TExperiment::SetFuncF, "x*t+1");
        Compile(&TExperiment::SetFuncQ0, "1");
        Compile(&TExperiment::SetFuncQL, "t");
        InitLayers();
        int code = 0;
        for (int k = 0; k < layers; ++k) {
            model.NextLayer(code);
            ASSERT_EQ(code, 0);
        }
    }
};

TEST_F(LayerSystemTest, TheRowsAreTheSchemesAndTheSweepGivesTheLayer)
{
    for (const std::int32_t n : {1, 2, 6, 20}) {
        SCOPED_TRACE(n);
        Steps(n, 0.5, 3);
        const LayerSystem system = SystemOfLayer(model, 3);
        ASSERT_TRUE(system.solved);
        ASSERT_EQ(system.rows.size(), static_cast<std::size_t>(n) + 1);
        const double t = model.t(), h = model.h();
        const WeightedCoefficients k = MakeWeightedCoefficients(model.aa(), h, model.dt(), model.b(), 0.5);
        const SystemRow& left = system.rows.front();
        const SystemRow& right = system.rows.back();
        // The ends as their kinds give them: (h0·h + 1)u′₀ − u′₁ = Q0·h0·h, u′ₙ − u′ₙ₋₁ = QL·h/kL.
        EXPECT_EQ(left.diag, 1 * h + 1);
        EXPECT_EQ(left.upper, -1);
        EXPECT_EQ(left.rhs, 1 * 1 * h);
        EXPECT_EQ(right.lower, -1);
        EXPECT_EQ(right.rhs, t * h / 2);
        for (std::size_t i = 1; i + 1 < system.rows.size(); ++i) {
            EXPECT_EQ(system.rows[i].lower, k.offDiagonal);
            EXPECT_EQ(system.rows[i].diag, k.diagonal);
            EXPECT_EQ(system.rows[i].upper, k.offDiagonal);
        }
        // The backward pass over α and β gives the layer; every residual is rounding.
        double scale = 0, back = system.rows.back().beta;
        for (std::size_t i = system.rows.size(); i-- > 0;) {
            const SystemRow& row = system.rows[i];
            if (i + 1 < system.rows.size())
                back = row.alpha * back + row.beta;
            scale = std::max(scale, std::abs(row.rhs) + std::abs(row.diag * row.u));
            EXPECT_EQ(row.u, model.GetCur(static_cast<std::int32_t>(i)));
            EXPECT_NEAR(back, row.u, 1e-14) << i;
        }
        EXPECT_EQ(system.rows.back().alpha, 0);
        for (const SystemRow& row : system.rows)
            EXPECT_LE(std::abs(row.residual), 1e-14 * scale);
    }
}

// σ = 0 solves nothing: each node's row says u′ᵢ = the value of its formula, which is the layer.
TEST_F(LayerSystemTest, TheExplicitLayerIsEachNodesFormula)
{
    for (const std::int32_t n : {1, 5}) {
        SCOPED_TRACE(n);
        Steps(n, 0, 2);
        const LayerSystem system = SystemOfLayer(model, 2);
        EXPECT_FALSE(system.solved);
        ASSERT_EQ(system.formulas.size(), system.rows.size());
        for (std::size_t i = 0; i < system.rows.size(); ++i) {
            const SystemRow& row = system.rows[i];
            EXPECT_EQ(row.lower, 0);
            EXPECT_EQ(row.upper, 0);
            EXPECT_EQ(row.rhs, row.u) << i;
            EXPECT_EQ(row.beta, row.u) << i;
            EXPECT_EQ(row.residual, 0) << i;
        }
        EXPECT_EQ(system.formulas.front(),
                  "u′₀ = (" + std::string(n == 1 ? "u₁" : "u′₁") + " + Q0(t)·h0·h) / (h0·h + 1)");
        if (n == 5) {
            EXPECT_EQ(system.formulas[3], "u′₃ = (u₃ + r·(u₂ − 2·u₃ + u₄) + Δt·f) / (1 + b·Δt)");
        }
    }
}

TEST_F(LayerSystemTest, TheCsvHasAHeaderAndARowPerNodeThatReadBack)
{
    Steps(4, 1, 1);
    const LayerSystem system = SystemOfLayer(model, 1);
    std::istringstream csv(SystemCsv(system));
    std::string line;
    std::getline(csv, line);
    EXPECT_EQ(line, "i,lower,diag,upper,rhs,alpha,beta,u,residual");
    for (std::size_t i = 0; i < system.rows.size(); ++i) {
        ASSERT_TRUE(std::getline(csv, line));
        std::istringstream cells(line);
        std::string cell;
        std::getline(cells, cell, ',');
        EXPECT_EQ(cell, std::to_string(i));
        const SystemRow& row = system.rows[i];
        for (double expected : {row.lower, row.diag, row.upper, row.rhs, row.alpha, row.beta, row.u, row.residual}) {
            ASSERT_TRUE(std::getline(cells, cell, ','));
            EXPECT_EQ(std::stod(cell), expected) << line;
        }
    }
    EXPECT_FALSE(std::getline(csv, line));
}

TEST_F(LayerSystemTest, TheTableNamesTheLayerAndTheConventionWithTheSeparator)
{
    Steps(3, 0.5, 2);
    const SystemTable table = SystemTableOf(SystemOfLayer(model, 2), model, ',');
    EXPECT_EQ(table.heading.rfind("Слой 2, t = 0,02, схема Кранка — Николсон (σ = 0,5), n = 3.\n", 0), 0u)
        << table.heading;
    EXPECT_NE(table.heading.find("u′ᵢ = αᵢ·u′ᵢ₊₁ + βᵢ"), std::string::npos);
    ASSERT_EQ(table.rows.size(), 4u);
    EXPECT_EQ(table.titles.size(), table.rows[0].size());
    EXPECT_EQ(table.rows[0][2], "1,33333");  // h0·h + 1
    const std::string text = SystemText(table);
    EXPECT_NE(text.find("i\tнижний\tдиагональ\tверхний\tправая часть\tαᵢ\tβᵢ\tu′ᵢ\tневязка\n"), std::string::npos);
}

}  // namespace
}  // namespace teplo::testing
