// The scheme against problems with known solutions: as the grid is refined the error
// must fall at the order the scheme has, first in dt and second in h inside the rod
// (first in h where an end is given by a one-sided flux or exchange condition).

#include "engine/numbers.h"
#include "engine/param_table.h"
#include "experiment/experiment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace teplo {
namespace {

struct Problem {
    double aa = 1, b = 0, L = 1;
    std::string f = "0", fi, mu = "0", nu = "0", Q0 = "0", QL = "0";
    std::uint8_t left = 0, right = 0;
    double k0 = 1, kL = 1, h0 = 1, hL = 1;
    double sigma = 0;
};

// The largest deviation from `exact` over the nodes at time T, on n intervals and step dt.
double MaxError(const Problem& p, int n, double dt, double T, const std::function<double(double, double)>& exact)
{
    SetDecimalSeparator('.');
    PlainParamTable params;
    InitParamTable(params);
    TExperiment e(params);
    e.SetAa(p.aa);
    e.SetB(p.b);
    e.SetL(p.L);
    e.SetN(n);
    e.SetDt(dt);
    e.SetK0(p.k0);
    e.SetKL(p.kL);
    e.SetH0(p.h0);
    e.SetHL(p.hL);
    e.SetTypeLeft(p.left);
    e.SetTypeRight(p.right);
    EXPECT_TRUE(e.SetSigma(p.sigma));
    for (auto [compile, text] : {std::pair{&TExperiment::SetFuncF, &p.f},
                                 {&TExperiment::SetFuncFi, &p.fi},
                                 {&TExperiment::SetFuncMu, &p.mu},
                                 {&TExperiment::SetFuncNu, &p.nu},
                                 {&TExperiment::SetFuncQ0, &p.Q0},
                                 {&TExperiment::SetFuncQL, &p.QL}})
        EXPECT_EQ((e.*compile)(*text), "") << *text;
    int code = 0;
    e.InitLayers(code);
    EXPECT_EQ(code, 0);
    const long steps = std::lround(T / dt);
    for (long s = 0; s < steps; ++s) {
        e.NextLayer(code);
        EXPECT_EQ(code, 0);
    }
    double worst = 0;
    for (int i = 0; i <= n; ++i)
        worst = std::max(worst, std::abs(e.GetCur(i) - exact(i * e.h(), e.t())));
    SetDecimalSeparator(',');
    return worst;
}

// The ratios of successive errors as the grid is halved.
std::vector<double> Ratios(const std::vector<double>& errors)
{
    std::vector<double> ratios;
    for (std::size_t i = 1; i < errors.size(); ++i)
        ratios.push_back(errors[i - 1] / errors[i]);
    return ratios;
}

// The errors on n intervals for each n, with dt ∝ h² so that r = 0.4 throughout, or with the
// step of `step`(h).
std::vector<double> ErrorsAsHHalves(
    const Problem& p, std::initializer_list<int> ns, double T, const std::function<double(double, double)>& exact,
    const std::function<double(double)>& step = [](double h) { return 0.4 * h * h; })
{
    std::vector<double> errors;
    for (int n : ns)
        errors.push_back(MaxError(p, n, step(p.L / n), T, exact));
    return errors;
}

void ExpectRatios(const std::vector<double>& errors, double ratio, double tolerance)
{
    for (double r : Ratios(errors))
        EXPECT_NEAR(r, ratio, tolerance) << ::testing::PrintToString(errors);
}

const std::string kPi = "3.14159265358979";

TEST(Convergence, DecayingSineIsSecondOrderInH)
{
    // u = exp(-a² (π/L)² t) sin(πx/L), both ends at 0; dt ∝ h² keeps r = 0.4.
    Problem p;
    p.fi = "sin(" + kPi + "*x/l)";
    const double T = 0.05;
    auto exact = [](double x, double t) {
        return std::exp(-std::numbers::pi * std::numbers::pi * t) * std::sin(std::numbers::pi * x);
    };
    ExpectRatios(ErrorsAsHHalves(p, {8, 16, 32}, T, exact), 4, 0.6);
}

TEST(Convergence, ManufacturedSourceWithExchangeTermIsFirstOrderInDt)
{
    // u = (1 + x) e^(-t) solves u_t = u_xx - 2u + f with f = (1 + x) e^(-t). u is linear in x,
    // so the space discretisation is exact and only the time error remains.
    Problem p;
    p.b = 2;
    p.f = "(1+x)*exp(-t)";
    p.fi = "1+x";
    p.mu = "exp(-t)";
    p.nu = "2*exp(-t)";
    auto exact = [](double x, double t) { return (1 + x) * std::exp(-t); };
    std::vector<double> errors;
    for (double dt : {0.02, 0.01, 0.005})
        errors.push_back(MaxError(p, 4, dt, 1.0, exact));
    ExpectRatios(errors, 2, 0.2);
}

TEST(Convergence, SteadyStateWithExchangeAndFluxEndsIsFirstOrderInH)
{
    // u'' = u on [0, 1]: u = cosh x. Left: u_x(0) = h0 [u(0) - Q0] holds with Q0 = 1;
    // right: u_x(1) = QL / kL with QL = sinh 1. The one-sided ends are first order in h,
    // whatever the weight of the scheme.
    for (double sigma : {0.0, 0.5, 1.0}) {
        Problem p;
        p.b = 1;
        p.fi = "1";
        p.left = 2;
        p.right = 1;
        p.Q0 = "1";
        p.QL = "1.1752011936438014";
        p.sigma = sigma;
        auto exact = [](double x, double) { return std::cosh(x); };
        ExpectRatios(ErrorsAsHHalves(p, {8, 16, 32}, 12.0, exact), 2, 0.4);
    }
}

TEST(Convergence, SteadyStateOfGivenTemperaturesIsSecondOrderInH)
{
    // u'' = u with u(0) = 1, u(1) = 0: u = sinh(1 - x) / sinh 1.
    Problem p;
    p.b = 1;
    p.fi = "1-x";
    p.mu = "1";
    p.nu = "0";
    auto exact = [](double x, double) { return std::sinh(1 - x) / std::sinh(1.0); };
    ExpectRatios(ErrorsAsHHalves(p, {4, 8, 16}, 12.0, exact), 4, 0.6);
}

// The weighted scheme on u_t = u_xx, u(x,0) = sin(πx), both ends at 0, against
// e^(-π²t)·sin(πx) at T = 0,1 reached in whole steps.
struct WeightCase {
    double sigma;
    bool stepIsH;  // Δt = h; else r = 0.4
    double ratio;  // of the errors per halving of h
    double tolerance;
    std::size_t from;  // the first ratio that counts
};

class WeightedConvergence : public ::testing::TestWithParam<WeightCase> {};

TEST_P(WeightedConvergence, ErrorFallsAtTheOrderOfTheWeight)
{
    const WeightCase& c = GetParam();
    Problem p;
    p.fi = "sin(" + kPi + "*x)";
    p.sigma = c.sigma;
    auto exact = [](double x, double t) {
        return std::exp(-std::numbers::pi * std::numbers::pi * t) * std::sin(std::numbers::pi * x);
    };
    const auto step = c.stepIsH ? std::function<double(double)>([](double h) { return h; })
                                : std::function<double(double)>([](double h) { return 0.4 * h * h; });
    const std::vector<double> ratios = Ratios(ErrorsAsHHalves(p, {20, 40, 80, 160}, 0.1, exact, step));
    for (std::size_t k = c.from; k < ratios.size(); ++k)
        EXPECT_NEAR(ratios[k], c.ratio, c.tolerance) << "σ = " << c.sigma << ": " << ::testing::PrintToString(ratios);
}

INSTANTIATE_TEST_SUITE_P(Weights, WeightedConvergence,
                         ::testing::Values(WeightCase{0, false, 4, 0.2, 0}, WeightCase{0.5, false, 4, 0.2, 0},
                                           WeightCase{1, false, 4, 0.2, 0}, WeightCase{0.5, true, 4, 0.2, 0},
                                           WeightCase{1, true, 2, 0.15, 1}));

}  // namespace
}  // namespace teplo
