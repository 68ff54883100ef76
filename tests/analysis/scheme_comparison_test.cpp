// Schemes compared in lockstep: each compared curve the bits of its weight run alone, the stop
// rules acting on all at the same layer, an unstable weight refused unless allowed and then
// watched by its own guard, and what the legend and the analysis read off the curves.

#include "analysis/scheme_comparison.h"
#include "form/stability.h"
#include "study_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>

namespace teplo {
namespace {

using testing::DecayingSine;
using testing::Entries;
using testing::ExchangingEnd;
using testing::InsulatedEnd;
using testing::SourceFrom;

// The experiment of the source, its own model and table, and its run.
struct Own {
    explicit Own(const StudySource& source) : params(source.params), boxes(source.boxes)
    {
        EXPECT_TRUE(ValidateEntries(boxes, model, Sender::None()).messages.empty());
    }
    PlainParamTable params;
    PlainEntryBoxes boxes;
    TExperiment model{params};
};

std::vector<double> Values(const TExperiment& model)
{
    std::vector<double> values;
    CurrentValues(model, values);
    return values;
}

void Init(TExperiment& model)
{
    int code = -1;
    model.InitLayers(code);
    ASSERT_EQ(code, 0);
}

// The weight alone: the same entries with σ typed, run `layers` layers.
std::vector<double> RunAlone(StudySource source, const std::string& sigma, std::int64_t layers)
{
    source.boxes.SetText(Box::Editsigma, sigma);
    Own alone(source);
    Init(alone.model);
    LayerRun run(alone.model);
    run.Start();
    while (run.layer() < layers)
        EXPECT_TRUE(run.Next().Goes());
    return Values(alone.model);
}

std::vector<ComparedWeight> Weights(const std::vector<double>& sigmas)
{
    std::vector<ComparedWeight> weights;
    for (double sigma : sigmas)
        weights.push_back({sigma, RealForm(sigma)});
    return weights;
}

Entries WithSigma(Entries entries, const std::string& sigma, const std::string& dt = "0.0025")
{
    entries.texts.push_back({Box::Editsigma, sigma});
    entries.texts.push_back({Box::Editdeltat, dt});
    return entries;
}

struct BitsCase {
    const char* name;
    Entries entries;
    std::vector<double> compared;
    std::int64_t layers;
};

class ComparedBits : public ::testing::TestWithParam<BitsCase> {};

TEST_P(ComparedBits, EachCurveIsThatOfItsWeightRunAlone)
{
    const BitsCase& c = GetParam();
    const StudySource source = SourceFrom(c.entries);
    Own own(source);
    SchemeComparison comparison(source, Weights(c.compared));
    ASSERT_EQ(comparison.Size(), c.compared.size());
    Init(own.model);
    ASSERT_EQ(comparison.InitLayers(), 0);
    LayerRun run(own.model);
    run.Start();
    comparison.Start({}, false);
    for (std::int64_t layer = 1; layer <= c.layers; ++layer) {
        const ComparedVerdict verdict = comparison.Next(run);
        ASSERT_TRUE(verdict.verdict.Goes()) << layer;
    }
    EXPECT_EQ(Values(own.model), RunAlone(source, own.boxes.Text(Box::Editsigma), c.layers));
    for (std::size_t k = 0; k < comparison.Size(); ++k) {
        EXPECT_EQ(comparison.Model(k).sigma(), comparison.Weight(k).sigma);
        EXPECT_EQ(comparison.Model(k).t(), own.model.t());
        EXPECT_EQ(Values(comparison.Model(k)), RunAlone(source, comparison.Weight(k).text, c.layers))
            << "σ = " << comparison.Weight(k).text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ComparedBits,
    ::testing::Values(BitsCase{"ExplicitBesideTheOthers", DecayingSine(true), {0.5, 1}, 40},
                      BitsCase{"CrankNicolsonAtAFluxEnd", WithSigma(InsulatedEnd(false), "0.5"), {0, 1}, 40},
                      BitsCase{"ImplicitAtAnExchangeEnd", WithSigma(ExchangingEnd(true), "1"), {0.25, 0}, 40},
                      // On the layer's threads, from 10000 nodes on.
                      BitsCase{"OnTheThreads",
                               [] {
                                   Entries e = WithSigma(DecayingSine(false), "0.5", "0.000000001");
                                   e.texts.push_back({Box::Editn, "20000"});
                                   return e;
                               }(),
                               {0, 1},
                               5}),
    [](const auto& info) { return std::string(info.param.name); });

// r = 0,6 on the unit rod: n = 10, Δt = 0,006.
Entries AtR06(const std::string& sigma)
{
    Entries e = WithSigma(DecayingSine(false), sigma, "0.006");
    e.texts.push_back({Box::Editn, "10"});
    return e;
}

// Run in lockstep until a verdict other than Go, at most `most` layers.
struct Ended {
    ComparedVerdict verdict;
    std::int64_t layer;
};
Ended RunToItsEnd(Own& own, SchemeComparison& comparison, const LayerStops& stops, bool unstableAllowed,
                  std::int64_t most = 100000, const std::atomic<bool>* cancel = nullptr)
{
    Init(own.model);
    EXPECT_EQ(comparison.InitLayers(), 0);
    LayerStops ownStops = stops;
    ownStops.guarded = RunGuarded(own.model, unstableAllowed);
    LayerRun run(own.model, ownStops, cancel);
    run.Start();
    comparison.Start(stops, unstableAllowed);
    ComparedVerdict verdict{};
    while (verdict.verdict.Goes() && run.layer() < most)
        verdict = comparison.Next(run);
    return {verdict, run.layer()};
}

TEST(SchemeComparison, TheStopRulesEndEveryRunAtTheSameLayer)
{
    const StudySource source = SourceFrom(DecayingSine(true));
    struct StopCase {
        LayerStops stops;
        std::int64_t layer;
    };
    LayerStops last;
    last.lastLayer = 7;
    LayerStops until;
    until.until = 0.0249;  // the tenth layer of 0,0025
    for (const StopCase& c : {StopCase{last, 7}, StopCase{until, 10}}) {
        Own own(source);
        SchemeComparison comparison(source, Weights({0.5, 1}));
        const Ended ended = RunToItsEnd(own, comparison, c.stops, false);
        EXPECT_EQ(ended.verdict.verdict.kind, LayerVerdict::Kind::Reached);
        EXPECT_FALSE(ended.verdict.scheme);  // the experiment's own, first among equals
        EXPECT_EQ(ended.layer, c.layer);
        for (std::size_t k = 0; k < comparison.Size(); ++k)
            EXPECT_EQ(comparison.Model(k).t(), own.model.t());
    }
}

TEST(SchemeComparison, ACancelledRunComputesNoComparedLayer)
{
    const StudySource source = SourceFrom(DecayingSine(false));
    Own own(source);
    SchemeComparison comparison(source, Weights({1}));
    const std::atomic<bool> cancel = true;
    const Ended ended = RunToItsEnd(own, comparison, {}, false, 100, &cancel);
    EXPECT_EQ(ended.verdict.verdict.kind, LayerVerdict::Kind::Cancelled);
    EXPECT_EQ(ended.layer, 0);
    EXPECT_EQ(comparison.Model(0).t(), 0);
}

TEST(SchemeComparison, AnUnstableWeightIsRefusedUnlessAllowed)
{
    const StudySource source = SourceFrom(AtR06("1"));
    SchemeComparison comparison(source, Weights({0.5, 0}));
    try {
        comparison.CheckStable(false);
        FAIL() << "the explicit scheme at r = 0,6 was not refused";
    } catch (const ComparisonRefused& refused) {
        EXPECT_EQ(refused.kind(), ComparisonRefused::Kind::Unstable);
        EXPECT_EQ(refused.scheme(), 1u);
        EXPECT_EQ(std::string(refused.what()), ComparedUnstableMessage(0, comparison.Model(1).GetR(), 0.5));
        EXPECT_NE(std::string(refused.what()).find("явная (σ = 0) неустойчива при r = 0.6"), std::string::npos)
            << refused.what();
    }
    EXPECT_NO_THROW(comparison.CheckStable(true));
    EXPECT_NO_THROW(SchemeComparison(source, Weights({0.5, 0.25})).CheckStable(false));  // r* of ¼ is 1
}

// Each run has its guard: the unstable one is named wherever it stands.
TEST(SchemeComparison, TheGuardOfEachSchemeWatchesItAlone)
{
    struct GuardCase {
        const char* own;
        std::vector<double> compared;
        std::optional<std::size_t> grown;
    };
    for (const GuardCase& c : {GuardCase{"1", {0.5, 0}, 1}, GuardCase{"0", {0.5, 1}, std::nullopt}}) {
        const StudySource source = SourceFrom(AtR06(c.own));
        Own own(source);
        SchemeComparison comparison(source, Weights(c.compared));
        const Ended ended = RunToItsEnd(own, comparison, {}, true, 5000);
        EXPECT_EQ(ended.verdict.verdict.kind, LayerVerdict::Kind::Grown) << c.own;
        EXPECT_EQ(ended.verdict.scheme, c.grown) << c.own;
        // The explicit run alone grows past its guard at that same layer.
        Own alone(SourceFrom(AtR06("0")));
        SchemeComparison none(SourceFrom(AtR06("0")), {});
        EXPECT_EQ(RunToItsEnd(alone, none, {}, true, 5000).layer, ended.layer) << c.own;
    }
}

TEST(SchemeComparison, EntriesNotTakenRefuseTheComparison)
{
    Entries entries = DecayingSine(false);
    StudySource source = SourceFrom(entries);
    source.boxes.SetText(Box::Editaa, "abc");
    try {
        SchemeComparison comparison(source, Weights({1}));
        FAIL() << "entries not taken were compared";
    } catch (const ComparisonRefused& refused) {
        EXPECT_EQ(refused.kind(), ComparisonRefused::Kind::Rejected);
        EXPECT_NE(std::string(refused.what()).find("температуропроводимости"), std::string::npos) << refused.what();
    }
}

TEST(SchemeComparison, DefaultWeightsAreTheOtherQuickChoices)
{
    struct DefaultCase {
        double own;
        std::vector<double> compared;
    };
    for (const DefaultCase& c :
         {DefaultCase{0, {0.5, 1}}, DefaultCase{0.5, {0, 1}}, DefaultCase{1, {0, 0.5}}, DefaultCase{0.3, {0, 0.5}}})
        EXPECT_EQ(DefaultComparedWeights(c.own), c.compared) << c.own;
}

TEST(SchemeComparison, WeightsReadFromTheirTexts)
{
    struct ReadCase {
        std::vector<std::string> texts;
        std::vector<double> sigmas;
        std::optional<std::size_t> bad;
    };
    for (const ReadCase& c :
         {ReadCase{{"0,5", ""}, {0.5}, std::nullopt}, ReadCase{{" ", "1"}, {1}, std::nullopt},
          ReadCase{{"2", "0"}, {0}, 0}, ReadCase{{"0,25", "x"}, {0.25}, 1}, ReadCase{{"0.5", "-0,1"}, {}, 0}}) {
        const ComparedWeightsRead read = ReadComparedWeights(c.texts, ',');
        std::vector<double> sigmas;
        for (const ComparedWeight& w : read.weights)
            sigmas.push_back(w.sigma);
        EXPECT_EQ(sigmas, c.sigmas) << c.texts[0] << " " << c.texts[1];
        EXPECT_EQ(read.bad, c.bad) << c.texts[0] << " " << c.texts[1];
        for (const ComparedWeight& w : read.weights)
            EXPECT_TRUE(w.text == c.texts[0] || w.text == c.texts[1]);  // kept as typed
    }
}

TEST(SchemeComparison, ErrorsAgainstTheExactSolutionOrTheExperimentsCurve)
{
    const std::vector<double> x{0, 0.5, 1};
    const std::vector<double> own{0, 1, 0}, other{0, 1.25, 0.5};
    const std::vector<std::span<const double>> curves{own, other};
    ExactLayer exact;
    exact.u = {0, 0.5, 0};
    const SchemeErrors against = ErrorsOfSchemes(x, curves, exact, 0.5);
    EXPECT_TRUE(against.againstExact);
    ASSERT_EQ(against.errors.size(), 2u);
    EXPECT_EQ(against.errors[0]->max, 0.5);
    EXPECT_EQ(against.errors[1]->max, 0.75);
    EXPECT_EQ(against.errors[1]->at, 0.5);

    const SchemeErrors between = ErrorsOfSchemes(x, curves, ExactLayer{}, 0.5);
    EXPECT_FALSE(between.againstExact);
    EXPECT_FALSE(between.errors[0]);
    EXPECT_EQ(between.errors[1]->max, 0.5);
    EXPECT_EQ(between.errors[1]->at, 1);

    ComparedErrors series;
    series.StartAfresh(1);
    series.Record(0.1, against);
    series.Record(0.2, between);
    ASSERT_EQ(series.Of(0).Size(), 2u);
    EXPECT_EQ(series.Of(0).Value(0, 0), 0.75);
    EXPECT_EQ(series.Of(0).Value(1, 0), 0.5);
    EXPECT_FALSE(series.AgainstExact());
}

}  // namespace
}  // namespace teplo
