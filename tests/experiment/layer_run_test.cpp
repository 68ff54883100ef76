// The run of layers: each stop rule at the layer it names, the growth guard before the end, the
// cancel flag read before a layer, and the verdict of a step that fails.
#include "experiment/layer_run.h"
#include "model_fixture.h"

#include <atomic>
#include <optional>
#include <string_view>

namespace teplo::testing {
namespace {

class LayerRunTest : public ModelTest {
protected:
    // A rod of 20 intervals, both ends at 0: r = 0,4 with dt = 0,001; r = 4 with dt = 0,01 blows
    // the explicit scheme up.
    void SetUp() override
    {
        model.SetL(1);
        model.SetN(20);
        model.SetB(0);
        model.SetDt(0.001);  // r = 0,4
        Compile(&TExperiment::SetFuncF, "0");
        Compile(&TExperiment::SetFuncMu, "0");
        Compile(&TExperiment::SetFuncNu, "0");
        Compile(&TExperiment::SetFuncFi, "sin(3,14159265358979*x)+0,0000000001*cos(62,8318530717958*x)");
    }

    struct Ended {
        LayerVerdict verdict;
        std::int64_t layer;
    };

    // Started, then stepped while it goes, the flag set once `cancelAt` layers are done.
    Ended RunToItsEnd(const LayerStops& stops, std::optional<std::int64_t> cancelAt = std::nullopt)
    {
        std::atomic<bool> cancel = false;
        InitLayers();
        LayerRun run(model, stops, &cancel);
        LayerVerdict verdict = run.Start();
        while (verdict.Goes() && run.layer() < 1000) {
            cancel = cancelAt && run.layer() == *cancelAt;
            verdict = run.Next();
        }
        return {verdict, run.layer()};
    }

    // The layer at which the growth guard stops the unstable run.
    std::int64_t GrownAt()
    {
        model.SetDt(0.01);
        LayerStops guarded;
        guarded.guarded = true;
        const Ended grown = RunToItsEnd(guarded);
        EXPECT_EQ(grown.verdict.kind, LayerVerdict::Kind::Grown);
        return grown.layer;
    }
};

LayerStops Stops(std::optional<std::int64_t> lastLayer, std::optional<double> until = std::nullopt,
                 bool guarded = false)
{
    LayerStops stops;
    stops.lastLayer = lastLayer;
    stops.until = until;
    stops.guarded = guarded;
    return stops;
}

TEST_F(LayerRunTest, EndsAtTheLayerItsRulesName)
{
    using Kind = LayerVerdict::Kind;
    const std::int64_t grown = GrownAt();
    ASSERT_GT(grown, 3);
    ASSERT_LT(grown, 100);
    struct Case {
        const char* name;
        double dt;
        LayerStops stops;
        std::optional<std::int64_t> cancelAt;
        Kind kind;
        std::int64_t layer;
    };
    const Case cases[] = {
        {"layer 3", 0.001, Stops(3), std::nullopt, Kind::Reached, 3},
        {"layer 0: nothing to step", 0.001, Stops(0), std::nullopt, Kind::Reached, 0},
        {"the first t at or past until", 0.001, Stops(std::nullopt, 0.0025), std::nullopt, Kind::Reached, 3},
        {"until 0", 0.001, Stops(std::nullopt, 0), std::nullopt, Kind::Reached, 0},
        {"the first of the two", 0.001, Stops(5, 0.0025), std::nullopt, Kind::Reached, 3},
        {"the guard unwatched", 0.01, Stops(grown + 5), std::nullopt, Kind::Reached, grown + 5},
        {"the guard before the end", 0.01, Stops(grown, std::nullopt, true), std::nullopt, Kind::Grown, grown},
        {"a stable run is not guarded away", 0.001, Stops(50, std::nullopt, true), std::nullopt, Kind::Reached, 50},
        {"cancelled before the first layer", 0.001, Stops(3), 0, Kind::Cancelled, 0},
        {"cancelled after layer 2", 0.001, Stops(std::nullopt), 2, Kind::Cancelled, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model.SetDt(c.dt);
        const Ended ended = RunToItsEnd(c.stops, c.cancelAt);
        EXPECT_EQ(ended.verdict.kind, c.kind);
        EXPECT_EQ(ended.layer, c.layer);
        EXPECT_EQ(ended.verdict.code, 0);
        EXPECT_FALSE(ended.verdict.failure);
        // A cancelled run computed no layer after its last: t is that layer's.
        EXPECT_NEAR(model.t(), static_cast<double>(c.layer) * c.dt, 1e-12);
    }
}

TEST_F(LayerRunTest, TakenOnPastItsLastLayerItGoesOn)
{
    InitLayers();
    LayerRun run(model, Stops(2));
    EXPECT_TRUE(run.Start().Goes());
    EXPECT_TRUE(run.Next().Goes());
    EXPECT_EQ(run.Next().kind, LayerVerdict::Kind::Reached);
    EXPECT_TRUE(run.Next().Goes());  // the demonstration resumed after its pause at T
    EXPECT_EQ(run.layer(), 3);
    run.SetStops(Stops(4));
    EXPECT_EQ(run.Next().kind, LayerVerdict::Kind::Reached);
    // Started again at the initial layer, it counts from 0.
    InitLayers();
    EXPECT_TRUE(run.Start().Goes());
    EXPECT_EQ(run.layer(), 0);
    EXPECT_FALSE(run.Cancelled());
}

TEST_F(LayerRunTest, AFailingStepGivesItsCodeAndTheModelsFailure)
{
    struct Case {
        const char* name;
        std::string_view mu, fi;
        int code;
        bool failure, notFinite;
        std::optional<std::size_t> node;
    };
    const Case cases[] = {
        {"an evaluation code", "ln(0-1-t)", "0", 2, false, false, std::nullopt},
        {"a value too large", "0", "10^308", kStepFailed, true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Compile(&TExperiment::SetFuncMu, c.mu);
        Compile(&TExperiment::SetFuncFi, c.fi);
        const Ended ended = RunToItsEnd(Stops(5, std::nullopt, true));
        EXPECT_EQ(ended.verdict.kind, LayerVerdict::Kind::Failed);
        EXPECT_EQ(ended.verdict.code, c.code);
        EXPECT_EQ(ended.layer, 1);  // the layer counts: t has advanced
        ASSERT_EQ(ended.verdict.failure.has_value(), c.failure);
        if (c.failure) {
            EXPECT_EQ(ended.verdict.failure->text, model.lastStepFailure()->text);
            EXPECT_FALSE(ended.verdict.failure->text.empty());
            // A value that left the doubles: infinite, or not a number after that.
            const FailureKind kind = ended.verdict.failure->kind;
            EXPECT_EQ(kind == FailureKind::Overflow || kind == FailureKind::Undefined, c.notFinite);
            EXPECT_EQ(ended.verdict.failure->node, c.node);
        }
    }
}

}  // namespace
}  // namespace teplo::testing
