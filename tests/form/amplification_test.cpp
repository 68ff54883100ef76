// The amplification plot's numbers: G(φ) with its sign, the exact factor of one step, the
// verdict taken from the G drawn (b·Δt included) and the line where the refusal by r* differs.

#include "engine/numbers.h"
#include "experiment/scheme_registry.h"
#include "experiment/weighted_scheme.h"
#include "form/amplification.h"
#include "form/stability.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace teplo {
namespace {

constexpr double kPi = std::numbers::pi;

double PhiOf(double s) { return 2 * std::asin(std::sqrt(s)); }

TEST(Amplification, GWithItsSignAndTheExactFactor)
{
    const std::vector<FactorPoint> curve = FactorCurve(0.6, 0, 0, 5);
    ASSERT_EQ(curve.size(), 5u);
    EXPECT_EQ(curve.front().phi, 0);
    EXPECT_DOUBLE_EQ(curve.back().phi, kPi);
    EXPECT_DOUBLE_EQ(curve.front().g, 1);
    EXPECT_DOUBLE_EQ(curve.back().g, -1.4);
    // Crank–Nicolson's highest mode tends to −1 as r grows: it flips sign at every layer.
    for (double r : {10.0, 100.0, 10000.0}) {
        const double g = FactorCurve(r, 0.5, 0, 3).back().g;
        EXPECT_LT(g, -1 + 2.1 / (2 * r)) << r;
        EXPECT_GT(g, -1) << r;
    }
    // The implicit one damps it towards 0.
    EXPECT_NEAR(FactorCurve(10000, 1, 0, 3).back().g, 0, 1e-4);
    // b·Δt = −1 puts a pole at φ = 0.
    EXPECT_TRUE(std::isnan(FactorCurve(0.4, 0, -1, 3).front().g));

    // e^(−(rφ² + bΔt)): the mode of φ = kh over one step of the exact solution.
    EXPECT_DOUBLE_EQ(ExactFactor(0.4, 0.5, 0), std::exp(-0.5));
    EXPECT_DOUBLE_EQ(ExactFactor(2.5, 0, kPi), std::exp(-2.5 * kPi * kPi));
    const std::vector<FactorPoint> exact = ExactFactorCurve(0.4, 0.1, 7);
    ASSERT_EQ(exact.size(), 7u);
    for (const FactorPoint& point : exact)
        EXPECT_DOUBLE_EQ(point.g, ExactFactor(0.4, 0.1, point.phi)) << point.phi;
}

struct VerdictCase {
    double r, sigma, bDt;
    double maxG;
    std::vector<PhiBand> growing;
    const char* text;
};

TEST(Amplification, TheVerdictIsThatOfTheGDrawn)
{
    SetDecimalSeparator(',');
    const double inf = HUGE_VAL;
    const VerdictCase cases[] = {
        {0.4, 0, 0, 1, {}, "max |G| = 1"},
        {0.5, 0, 0, 1, {}, "max |G| = 1"},
        {0.6, 0, 0, 1.4, {{PhiOf(0.5 / 0.6), kPi}}, nullptr},
        {0.75, 0, 0, 2, {{PhiOf(2 / 3.0), kPi}}, "max |G| = 2; ошибка растёт в 1,26765E30 раз за 100 слоёв"},
        {300, 0, 0, 1199, {{PhiOf(0.5 / 300), kPi}}, "max |G| = 1199; ошибка растёт в более 1E300 раз за 100 слоёв"},
        {1000, 0.5, 0, 1, {}, "max |G| = 1"},
        {1000, 1, 0, 1, {}, "max |G| = 1"},
        // b = 100, r = 2,5 (Δt = 0,1): b damps every mode below 1.
        {2.5, 0, 10, 9 / 11.0, {}, "max |G| = 0,818182"},
        // b = 1: the band moves, its growth falls.
        {0.6,
         0,
         0.006,
         1.4 / 1.006,
         {{PhiOf(2.006 / 2.4), kPi}},
         "max |G| = 1,39165; ошибка растёт в 2,25427E14 раз за 100 слоёв"},
        // b < 0 makes the lowest modes grow too.
        {0.4, 0, -0.5, 2, {{0, PhiOf(0.3125)}, {PhiOf(0.9375), kPi}}, nullptr},
        // A pole inside [0; π], crossed by one band.
        {1, 1, -2, inf, {{0, kPi / 2}}, "max |G| = ∞; ошибка растёт в более 1E300 раз за 100 слоёв"},
    };
    for (const VerdictCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "r = " << c.r << ", σ = " << c.sigma << ", bΔt = " << c.bDt);
        const GrowthVerdict verdict = VerdictOfG(c.r, c.sigma, c.bDt);
        if (std::isinf(c.maxG))
            EXPECT_TRUE(std::isinf(verdict.maxG));
        else
            EXPECT_DOUBLE_EQ(verdict.maxG, c.maxG);
        ASSERT_EQ(verdict.growing.size(), c.growing.size());
        for (std::size_t k = 0; k < c.growing.size(); ++k) {
            EXPECT_NEAR(verdict.growing[k].from, c.growing[k].from, 1e-12) << k;
            EXPECT_NEAR(verdict.growing[k].to, c.growing[k].to, 1e-12) << k;
        }
        if (c.text) {
            EXPECT_EQ(GrowthVerdictText(verdict), c.text);
        }
        // |G| > 1 inside the bands and only there, off their edges.
        for (int k = 0; k <= 720; ++k) {
            const double phi = kPi * k / 720;
            bool inside = false, edge = false;
            for (const PhiBand& band : verdict.growing) {
                inside = inside || (phi > band.from && phi < band.to);
                edge = edge || std::abs(phi - band.from) < 1e-9 || std::abs(phi - band.to) < 1e-9;
            }
            if (!edge) {
                EXPECT_EQ(std::abs(AmplificationFactor(c.r, c.sigma, c.bDt, phi)) > 1, inside) << phi;
            }
        }
    }
}

struct NoteCase {
    double r, sigma, bDt;
    bool allowed;
    const char* note;
};

TEST(Amplification, TheRefusalByRStarIsNotedWhereTheVerdictDiffers)
{
    SetDecimalSeparator(',');
    const NoteCase cases[] = {
        {2.5, 0, 10, false, "Пуск откажет: r ≥ r* = 0,5 (r* не учитывает b), а по G ни одна мода не растёт."},
        {2.5, 0, 10, true, ""},  // nothing refused
        {0.5, 0, 0, false, "Пуск откажет: r ≥ r* = 0,5, а по G ни одна мода не растёт."},
        {0.6, 0, 0, false, ""},
        {0.6, 0, 0.006, false, ""},
        {0.4, 0, 0, false, ""},
        {0.4, 0, -0.5, false, "Пуск не откажет: r < r* = 0,5 (r* не учитывает b), а по G моды растут."},
        {0.4, 0, -0.5, true, "Пуск не откажет: r < r* = 0,5 (r* не учитывает b), а по G моды растут."},
        {1, 1, -2, false, "Пуск не откажет: схема устойчива при любом r (r* не учитывает b), а по G моды растут."},
        {1000, 0.5, 0, false, ""},
    };
    for (const NoteCase& c : cases) {
        const double threshold = SchemeOf(c.sigma)->StabilityThreshold();
        EXPECT_EQ(RefusalNote(c.r, threshold, c.bDt, c.allowed, VerdictOfG(c.r, c.sigma, c.bDt)), c.note)
            << c.r << ", " << c.sigma << ", " << c.bDt << ", " << c.allowed;
    }
}

}  // namespace
}  // namespace teplo
