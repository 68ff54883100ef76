// The study's orders on problems with known solutions, Richardson's estimate beside them, the
// levels it makes, and the levels it refuses or stops at.

#include "analysis/study_memory.h"
#include "study_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>

namespace teplo {
namespace {

using testing::DecayingSine;
using testing::Entries;
using testing::ExchangingEnd;
using testing::HeatOnUnitRod;
using testing::InsulatedEnd;
using testing::SourceFrom;

// With the fixture's n = 8 on a unit rod, 40 steps to 0.1 give Δt = 0.0025 and r = 0.0025 · 64 =
// 0.16, the starting point of the refusals and level texts expected below.
constexpr double kUntil = 0.1;
constexpr std::int64_t kFirstSteps = 40;  // T*/Δt

// The default four levels leave enough refinements for the last order to settle near its limit.
// The entries carry their own Δt, but the levels are built from the plan's end time and first step
// count.
StudyResult Study(const Entries& entries, Refinement rule, int levels = 4, const StudyProgress& progress = {},
                  std::int64_t firstSteps = kFirstSteps)
{
    return RunStudy(SourceFrom(entries), {levels, rule, kUntil, firstSteps}, progress);
}

Entries WithSigma(Entries entries, const char* sigma)
{
    entries.texts.push_back({Box::Editsigma, sigma});
    return entries;
}

// The finest pair of levels is the closest to the limiting order. A missing order is recorded as a
// failure and read as 0, far from the expected 1 or 2, so the caller's comparison fails too
// instead of reading an empty optional.
double LastOrder(const StudyResult& result)
{
    EXPECT_TRUE(result.rows.back().order.has_value());
    return result.rows.back().order.value_or(0);
}

struct OrderCase {
    const char* name;
    Entries (*entries)(bool withExact);
    Refinement rule;
    double order;
    const char* sigma = "0";
};

class StudyOrders : public ::testing::TestWithParam<OrderCase> {};

TEST_P(StudyOrders, AgainstTheExactSolutionAndByRichardsonAlike)
{
    const OrderCase& c = GetParam();
    const StudyResult exact = Study(WithSigma(c.entries(true), c.sigma), c.rule);
    const StudyResult richardson = Study(WithSigma(c.entries(false), c.sigma), c.rule);

    // «только Δt» always takes successive differences: against U its errors would tend to the
    // fixed error in space.
    EXPECT_EQ(exact.againstExact, c.rule != Refinement::DtOnly);
    EXPECT_FALSE(richardson.againstExact);
    EXPECT_EQ(exact.rows.size(), c.rule == Refinement::DtOnly ? 3u : 4u);
    ASSERT_EQ(richardson.rows.size(), 3u);  // the finest level gives no row of its own
    EXPECT_FALSE(exact.rows.front().ratio);
    EXPECT_NEAR(LastOrder(exact), c.order, 0.1);
    EXPECT_NEAR(LastOrder(richardson), LastOrder(exact), 0.1);
    for (const StudyRow& row : exact.rows) {
        EXPECT_GT(row.errMax, 0);
        EXPECT_GT(row.errL2, 0);
        EXPECT_LE(row.errL2, row.errMax);  // on a rod of length 1
    }
}

INSTANTIATE_TEST_SUITE_P(
    ExactCases, StudyOrders,
    ::testing::Values(OrderCase{"TemperatureEndsInH", &DecayingSine, Refinement::KeepR, 2},
                      OrderCase{"FluxEndInH", &InsulatedEnd, Refinement::KeepR, 1},
                      OrderCase{"ExchangeEndInH", &ExchangingEnd, Refinement::KeepR, 1},
                      OrderCase{"TemperatureEndsInDt", &DecayingSine, Refinement::DtOnly, 1},
                      OrderCase{"FluxEndInDt", &InsulatedEnd, Refinement::DtOnly, 1},
                      // Crank–Nicolson: second order in Δt between given
                      // temperatures, first at a flux or exchange end whose
                      // row layer 0 does not satisfy.
                      OrderCase{"CrankNicolsonTemperatureEndsInDt", &DecayingSine, Refinement::DtOnly, 2, "0.5"},
                      OrderCase{"CrankNicolsonFluxEndInDt", &InsulatedEnd, Refinement::DtOnly, 1, "0.5"},
                      OrderCase{"CrankNicolsonExchangeEndInDt", &ExchangingEnd, Refinement::DtOnly, 1, "0.5"},
                      OrderCase{"CrankNicolsonTemperatureEndsDtWithH", &DecayingSine, Refinement::DtWithH, 2, "0.5"}),
    [](const auto& info) { return std::string(info.param.name); });

// What n and m are multiplied by from one level to the next. As r goes with m⁻¹n², factors 2 and 4
// keep it, 2 and 2 double it, 1 and 2 halve it.
struct LevelCase {
    Refinement rule;
    std::int64_t nFactor, mFactor;
};

class StudyLevels : public ::testing::TestWithParam<LevelCase> {};

TEST_P(StudyLevels, RefineByTheRuleAndEveryLevelEndsAtTStar)
{
    const LevelCase& c = GetParam();
    // r = 0,04 at first, which «Δt ∝ h» doubles.
    const StudyResult result = Study(DecayingSine(true), c.rule, 3, {}, 4 * kFirstSteps);
    // These must match the fixture's n and the step count passed above. With only 40 steps DtWithH
    // would reach r = 0.16, 0.32, 0.64 and be refused at the third level.
    std::int64_t n = 8, m = 4 * kFirstSteps;
    // A row of successive differences carries the grid of the coarser of its two levels, so DtOnly
    // starts from the first level here as well.
    for (const StudyRow& row : result.rows) {
        EXPECT_EQ(row.grid.n, n);
        EXPECT_EQ(row.grid.steps, m);
        EXPECT_DOUBLE_EQ(row.grid.h, 1.0 / static_cast<double>(n));
        EXPECT_DOUBLE_EQ(row.grid.dt, kUntil / static_cast<double>(m));
        EXPECT_DOUBLE_EQ(row.grid.r, row.grid.dt / (row.grid.h * row.grid.h));
        n *= c.nFactor;
        m *= c.mFactor;
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, StudyLevels,
                         ::testing::Values(LevelCase{Refinement::KeepR, 2, 4}, LevelCase{Refinement::DtWithH, 2, 2},
                                           LevelCase{Refinement::DtOnly, 1, 2}));

TEST(StudyRatios, AreOfTheMaxErrorToThePreviousRow)
{
    const StudyResult result = Study(DecayingSine(true), Refinement::KeepR);
    // Starts at the second row, since the first has no ratio. The assertion guards the
    // dereferences after it.
    for (std::size_t k = 1; k < result.rows.size(); ++k) {
        ASSERT_TRUE(result.rows[k].ratio);
        EXPECT_DOUBLE_EQ(*result.rows[k].ratio, result.rows[k - 1].errMax / result.rows[k].errMax);
        EXPECT_DOUBLE_EQ(*result.rows[k].order, std::log2(*result.rows[k].ratio));
    }
}

// Runs the study and hands back the failure it throws, so that its parts can be compared. Another
// type of exception passes through to the test framework.
StudyFailure FailureOf(const std::function<void()>& study)
{
    try {
        study();
    } catch (const StudyFailure& failure) {
        return failure;
    }
    ADD_FAILURE() << "the study gave a table";
    return StudyFailure(StudyFailure::Kind::Failure, "", "");
}

TEST(StudyFailures, NameTheLevelAndWhatStoppedIt)
{
    SetDecimalSeparator('.');  // as the studies' sources are made
    struct Case {
        const char* what;
        std::function<void()> study;
        StudyFailure::Kind kind;
        std::string message, where;
    };
    const Case cases[] = {
        // r = 0,16 doubles with every level under «Δt ∝ h»: the third's 0,64 is refused before
        // the first layer of the first.
        {"unstable", [] { Study(DecayingSine(true), Refinement::DtWithH); }, StudyFailure::Kind::Unstable,
         ConvergenceMessage(), "уровень 3 из 4: n = 32, Δt = 0.000625, r = 0.64"},
        {"beyond 32 bits",
         [] {
             RunStudy(SourceFrom(DecayingSine(true)), {4, Refinement::KeepR, kUntil, std::int64_t{1} << 28});
         },
         StudyFailure::Kind::TooLarge, "Сетка уровня слишком мелка: n и m должны быть не больше 2147483647.",
         "уровень 3 из 4: n = 32, Δt = 2.32831E-11, m = 4294967296"},
        {"code of the scheme",
         [] {
             Study(HeatOnUnitRod("0", "", {{Box::cmbmu, "ln(0.05-t)"}, {Box::cmbnu, "0"}}), Refinement::KeepR);
         },
         StudyFailure::Kind::Code, "Неверный аргумент функции!", "уровень 1 из 4: n = 8, Δt = 0.0025, слой 20"},
        {"code of U",
         [] {
             Study(HeatOnUnitRod("0", "1/(t-0.1)", {{Box::cmbmu, "0"}, {Box::cmbnu, "0"}}), Refinement::KeepR);
         },
         StudyFailure::Kind::Code, "U не вычисляется: Ошибка: деление на ноль!",
         "уровень 1 из 4: n = 8, Δt = 0.0025, t = 0.1"},
        {"initial layer",
         [] {
             Study(HeatOnUnitRod("1/x", "", {{Box::cmbmu, "0"}, {Box::cmbnu, "0"}}), Refinement::KeepR);
         },
         StudyFailure::Kind::Code, "Ошибка: деление на ноль!", "уровень 1 из 4: n = 8, Δt = 0.0025, начальный слой"},
        {"rejected",
         [] {
             RunStudy(SourceFrom(HeatOnUnitRod("0", "", {{Box::Editaa, "a"}}), false), {});
         },
         StudyFailure::Kind::Rejected,
         "Недопустимое значение коэффициента температуропроводимости.\nИсправьте, пожалуйста.",
         "уровень 1 из 4: n = 8, Δt = 1"},
    };
    for (const Case& c : cases) {
        const StudyFailure failure = FailureOf(c.study);
        EXPECT_EQ(failure.kind(), c.kind) << c.what;
        EXPECT_EQ(failure.message(), c.message) << c.what;
        EXPECT_EQ(failure.where(), c.where) << c.what;
        EXPECT_EQ(std::string(failure.what()), c.message + " (" + c.where + ")") << c.what;
    }
}

TEST(StudyProgress, GrowsToTheWholeAndStopsWhenCancelled)
{
    std::vector<double> shares;
    Study(DecayingSine(true), Refinement::KeepR, 3, {[&](double share) { shares.push_back(share); }});
    ASSERT_FALSE(shares.empty());
    // Equal neighbours are allowed; only a step back would fail.
    EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
    EXPECT_DOUBLE_EQ(shares.back(), 1);

    std::atomic<bool> cancel = false;
    int layers = 0;
    // The flag is true only as the tenth call returns; an eleventh would clear it again. The count
    // of exactly 10 below therefore shows that the study looks at the flag before computing
    // another layer. Level 1 has 40 layers, so it stops inside that level.
    const StudyProgress stopping{[&](double) { cancel = ++layers == 10; }, &cancel};
    const StudyFailure failure = FailureOf([&] { Study(DecayingSine(true), Refinement::KeepR, 3, stopping); });
    EXPECT_EQ(failure.kind(), StudyFailure::Kind::Cancelled);
    EXPECT_EQ(layers, 10);
    EXPECT_EQ(failure.where(), "уровень 1 из 3: n = 8, Δt = 0.0025");
}

// A cancel tells how far its level had come; one after the last layer still leaves no table.
TEST(StudyProgress, ACancelTellsTheLayersOfItsLevelEvenAfterTheLast)
{
    struct Case {
        const char* name;
        std::function<bool(int layers, double share)> cancelNow;
        std::int64_t layer;
        const char* level;
    };
    const Case cases[] = {
        {"in the first level", [](int layers, double) { return layers == 10; }, 10, "уровень 1 из 3"},
        {"after the last layer", [](int, double share) { return share == 1; }, kFirstSteps * 16, "уровень 3 из 3"},
    };
    for (const Case& c : cases) {
        std::atomic<bool> cancel = false;
        int layers = 0;
        const StudyProgress stopping{[&](double share) { cancel = c.cancelNow(++layers, share); }, &cancel};
        const StudyFailure failure = FailureOf([&] { Study(DecayingSine(true), Refinement::KeepR, 3, stopping); });
        EXPECT_EQ(failure.kind(), StudyFailure::Kind::Cancelled) << c.name;
        EXPECT_EQ(failure.layer(), c.layer) << c.name;
        EXPECT_EQ(failure.where().rfind(c.level, 0), 0u) << c.name << ": " << failure.where();
    }
}

// Below σ = ½ the error's parts in h² and in Δt may cancel as r doubles: «Δt ∝ h» means nothing there.
TEST(StudyPlanOf, DeltaTForHOnlyFromHalfOn)
{
    SetDecimalSeparator(',');
    for (double sigma : {0.0, 0.25, 0.4999})
        EXPECT_FALSE(RuleOffered(Refinement::DtWithH, sigma)) << sigma;
    for (double sigma : {0.5, 1.0})
        EXPECT_TRUE(RuleOffered(Refinement::DtWithH, sigma)) << sigma;
    for (Refinement rule : {Refinement::KeepR, Refinement::DtOnly})
        EXPECT_TRUE(RuleOffered(rule, 0)) << RefinementName(rule);
    EXPECT_EQ(RuleRefusal(Refinement::DtWithH, 0.25),
              "«Δt ∝ h» имеет смысл только для схем с σ ≥ 0,5, а σ = 0,25: ниже погрешность схемы по h и по Δt "
              "меняет знак при удвоении r, и порядки ничего не говорят.");
}

// A T* of more first-level layers than m counts is none to study, and says why.
TEST(StudyTime, WhoseLayersCannotBeCountedIsNone)
{
    SetDecimalSeparator(',');
    PlainParamTable params;
    InitParamTable(params);
    TExperiment experiment(params);
    experiment.SetDt(0.001);
    PlainEntryBoxes boxes;
    for (double until : {1e300, 2147483.648, HUGE_VAL})
        EXPECT_FALSE(FirstLevelSteps(until, boxes, experiment, {}).has_value()) << until;
    EXPECT_EQ(FirstLevelSteps(2147483.647, boxes, experiment, {}), 2147483647);
    EXPECT_EQ(UncountableTimeMessage(1e300, experiment),
              "При T* = 1E300 и Δt = 0,001 первый уровень занял бы больше 2147483647 слоёв: столько не "
              "сосчитать.\nУменьшите T*, пожалуйста.");
}

// U without a value at x = 0 on every level: each level is measured over the other nodes, as
// far as the order.
TEST(StudyAgainstU, WithoutAValueAtSomeNodesLeavesThemOut)
{
    Entries entries = DecayingSine(true);
    entries.texts.push_back({Box::cmbU, "sin(" + testing::kPi + "*x)*exp(-" + testing::kPi + "^2*t)*x/x"});
    const StudyResult partly = Study(entries, Refinement::KeepR);
    const StudyResult whole = Study(DecayingSine(true), Refinement::KeepR);
    ASSERT_EQ(partly.rows.size(), 4u);
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(partly.rows[k].leftOut, 1u);
        EXPECT_EQ(whole.rows[k].leftOut, 0u);
        // The error at x = 0 is 0 where U is had: the max is the same, the norm too, but for the
        // rounding of x/x.
        EXPECT_NEAR(partly.rows[k].errMax, whole.rows[k].errMax, 1e-8 * whole.rows[k].errMax);
        EXPECT_NEAR(partly.rows[k].errL2, whole.rows[k].errL2, 1e-8 * whole.rows[k].errL2);
    }
    EXPECT_NEAR(LastOrder(partly), 2, 0.1);
}

// A study too large for the machine is told by its memory: the bytes it needs, the room there is.
TEST(StudyMemoryCheck, SaysMemoryWithTheNeedAndTheRoom)
{
    SetDecimalSeparator(',');
    EXPECT_EQ(MemoryRefusal(std::uint64_t{3} << 30, std::uint64_t{1} << 30),
              "Недостаточно памяти для исследования сходимости: нужно 3 ГБ, а доступно 1 ГБ.\nУменьшите n или "
              "число сеток K, пожалуйста.");
    EXPECT_EQ(MemoryRefusal(std::uint64_t{1300} << 20, std::uint64_t{300} << 20),
              "Недостаточно памяти для исследования сходимости: нужно 1,3 ГБ, а доступно 300 МБ.\nУменьшите n или "
              "число сеток K, пожалуйста.");
    EXPECT_FALSE(MemoryRefusal(std::uint64_t{1} << 30, std::uint64_t{1} << 30));
    EXPECT_FALSE(MemoryRefusal(std::uint64_t{1} << 50, std::nullopt));  // the system told nothing
    const std::optional<std::uint64_t> room = StudyRoom();
    ASSERT_TRUE(room.has_value());
    EXPECT_GT(*room, 0u);
}

TEST(StudyPlanOf, DeltaTForHOnlyWhereEveryLevelStaysStable)
{
    PlainParamTable params;
    InitParamTable(params);
    TExperiment experiment(params);
    SetDecimalSeparator('.');
    experiment.SetL(1);
    experiment.SetN(8);
    // This step alone would give r = 0.16 at first. The plans with 80 steps start from Δt = 0.1/80
    // and r = 0.08 instead, so the answers below depend on the plan's step count.
    experiment.SetDt(0.0025);
    // r = 0,08, 0,16, 0,32, 0,64: three levels stay below 0,5, four do not; r kept, any number does.
    EXPECT_TRUE(LevelsStable({3, Refinement::DtWithH, kUntil, 2 * kFirstSteps}, experiment));
    EXPECT_FALSE(LevelsStable({4, Refinement::DtWithH, kUntil, 2 * kFirstSteps}, experiment));
    EXPECT_TRUE(LevelsStable({6, Refinement::KeepR, kUntil, kFirstSteps}, experiment));
}

TEST(StudyTime, DefaultsToTInItsModeThenTheRunsTimeElseOne)
{
    PlainParamTable params;
    InitParamTable(params);
    TExperiment experiment(params);  // T = 0,1, m = 30
    PlainEntryBoxes boxes;
    struct Case {
        bool deltaT;
        double dt;
        DemoRun run;
        double until;        // as the student leaves it...
        double chosen;       // ...or chooses it
        std::int64_t steps;  // the first level's m for `chosen`
    };
    // In T mode the step is T/m = 0.1/30, so 0.05 takes 15 steps. In Δt mode 1/0.004 gives 250,
    // 1/0.003 = 333.3 becomes 333, and 0.0001/0.004 = 0.025 is raised to 1. A run's time may miss
    // the round number by a rounding error: choosing 0.1 must still give its 25 layers.
    const Case cases[] = {
        {false, 0, {}, 0.1, 0.1, 30},
        {false, 0, {12, 0.04}, 0.1, 0.04, 12},
        {false, 0, {}, 0.1, 0.05, 15},  // T/m is the step to go by
        {true, 0.004, {}, 1, 1, 250},
        {true, 0.004, {25, 0.1 + 1e-17}, 0.1 + 1e-17, 0.1, 25},
        {true, 0.004, {25, 0.1}, 0.1, 0.0001, 1},  // never fewer than one step
        {true, 0.003, {}, 1, 1, 333},
    };
    // The cases share one experiment, so T and m are entered afresh, and the step of Δt mode after
    // them.
    for (const Case& c : cases) {
        boxes.SetDeltaTMode(c.deltaT);
        experiment.SetT(0.1);
        experiment.SetM(30);
        if (c.deltaT)
            experiment.SetDt(c.dt);
        EXPECT_DOUBLE_EQ(DefaultStudyTime(boxes, experiment, c.run), c.until);
        EXPECT_EQ(FirstLevelSteps(c.chosen, boxes, experiment, c.run), c.steps) << c.chosen;
    }
}

}  // namespace
}  // namespace teplo
