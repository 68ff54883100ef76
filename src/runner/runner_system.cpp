#include "runner/runner_system.h"

#include "experiment/layer_run.h"
#include "form/entry_boxes.h"
#include "form/layer_system.h"
#include "form/stability.h"
#include "form/validation.h"
#include "runner/step_failure_line.h"
#include "runner/stop_signals.h"

#include <ostream>

namespace teplo {
namespace {

int PrintSystem(TExperiment& experiment, long long layer, std::ostream& out, std::ostream& err)
{
    std::string csv;
    try {
        csv = SystemCsv(SystemOfLayer(experiment, layer));
    } catch (const std::exception& e) {
        err << "teplo-run: --system: " << e.what() << '\n';
        return kExitCode;
    }
    if (!(out << csv << std::flush)) {
        err << "teplo-run: не удалось записать результаты в стандартный вывод\n";
        return kExitUsage;
    }
    return kExitOk;
}

}  // namespace

int RunSystem(long long layer, const EntryBoxes& boxes, TExperiment& experiment, std::ostream& out, std::ostream& err,
              const PrintRunMessage& print)
{
    if (experiment.n() > kMostPrintedSystemIntervals) {
        err << "teplo-run: --system: система слоя печатается при n не больше " << kMostPrintedSystemIntervals
            << ", а n = " << experiment.n() << '\n';
        return kExitUsage;
    }
    try {
        int code = 0;
        experiment.InitLayers(code);
        if (const std::optional<std::string> text = CodeMessage(code)) {
            print(kCaptionFunction, *text, {});
            return kExitCode;
        }
    } catch (const std::exception& e) {
        err << e.what() << '\n';
        return kExitFailure;
    }
    LayerStops stops;
    stops.lastLayer = layer;
    stops.guarded = RunGuarded(experiment, boxes.Checked(Check::Unstable));
    LayerRun run(experiment, stops, &StopRequested());
    for (LayerVerdict verdict = run.Start();; verdict = run.Next()) {
        switch (verdict.kind) {
        case LayerVerdict::Kind::Failed:
            if (const std::optional<std::string> text = CodeMessage(verdict.code))
                print(kCaptionFunction, *text, {});
            if (verdict.failure)
                if (const std::optional<std::string> line = StepFailureLine(run.layer(), *verdict.failure))
                    err << *line << '\n';
            return kExitCode;
        case LayerVerdict::Kind::Cancelled:
            err << "teplo-run: " << StoppedBySignal(StopSignal(), run.layer()) << '\n';
            return kExitSignal + StopSignal();
        case LayerVerdict::Kind::Grown:
            print(kGrowthCaption, GrowthMessage(experiment.GetR()), {});
            return kExitUnstable;
        case LayerVerdict::Kind::Reached: return PrintSystem(experiment, run.layer(), out, err);
        case LayerVerdict::Kind::Go: break;
        }
    }
}

}  // namespace teplo
