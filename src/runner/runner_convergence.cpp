#include "runner/runner_convergence.h"

#include "analysis/study_csv.h"
#include "experiment/experiment.h"
#include "form/validation.h"
#include "runner/stop_signals.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace teplo {
namespace {

constexpr const char* kUnwritten = "teplo-run: исследование не завершено, картинка и отчёт не записаны\n";

int FailureStatus(const StudyFailure& failure, std::ostream& err, const PrintRunMessage& print)
{
    switch (failure.kind()) {
    case StudyFailure::Kind::Rejected: print(kCaptionError, failure.message(), failure.where()); return kExitRejected;
    case StudyFailure::Kind::Unstable:
        print(kCaptionError, failure.message(), failure.where());
        return kExitConvergence;
    case StudyFailure::Kind::Code: print(kCaptionFunction, failure.message(), failure.where()); return kExitCode;
    case StudyFailure::Kind::Failure: err << "teplo-run: " << failure.what() << '\n'; return kExitFailure;
    case StudyFailure::Kind::Memory: print(kCaptionError, failure.message(), failure.where()); return kExitMemory;
    case StudyFailure::Kind::Cancelled:
        if (const int signal = StopSignal()) {
            err << "teplo-run: " << StoppedBySignal(signal, failure.layer()) << " (" << failure.where() << ")\n";
            return kExitSignal + signal;
        }
        break;
    case StudyFailure::Kind::TooLarge: break;
    }
    err << "teplo-run: --convergence: " << failure.what() << '\n';
    return kExitUsage;
}

}  // namespace

int RunConvergence(const RunOptions& options, const TExperiment& experiment, const EntryBoxes& boxes,
                   const ParamTable& params, std::ostream& out, std::ostream& err, const MakeRunResults& makeResults,
                   const PrintRunMessage& print)
{
    std::unique_ptr<RunResults> results;
    if (options.WantsResults()) {
        results = makeResults ? makeResults(options) : nullptr;
        if (!results) {
            err << "teplo-run: эта сборка не записывает картинки и отчёт\n";
            return kExitUsage;
        }
        if (!results->Prepare(err))
            return kExitUsage;
    }
    if (!RuleOffered(options.refine, experiment.sigma())) {
        err << "teplo-run: --refine dt-h: " << RuleRefusal(options.refine, experiment.sigma()) << '\n';
        return kExitUsage;
    }
    const DemoRun none;
    StudyPlan plan;
    plan.levels = *options.convergence;
    plan.rule = options.refine;
    plan.until = options.until.value_or(DefaultStudyTime(boxes, experiment, none));
    const std::optional<std::int64_t> firstSteps = FirstLevelSteps(plan.until, boxes, experiment, none);
    if (!firstSteps) {
        std::string message = UncountableTimeMessage(plan.until, experiment);
        std::replace(message.begin(), message.end(), '\n', ' ');  // a line of its own
        err << "teplo-run: " << (options.until ? "--until" : "--convergence") << ": " << message << '\n';
        return kExitUsage;
    }
    plan.firstSteps = *firstSteps;
    StudyResult result;
    try {
        result = RunStudy(SourceOf(boxes, params), plan, {{}, &StopRequested()});
    } catch (const StudyFailure& failure) {
        const int status = FailureStatus(failure, err, print);
        if (results)
            err << kUnwritten;
        return status;
    }
    if (!(out << StudyCsv(result))) {
        err << "teplo-run: не удалось записать результаты в стандартный вывод\n";
        return kExitUsage;
    }
    if (results && StopSignal()) {
        err << kUnwritten;
        return kExitSignal + StopSignal();
    }
    return !results || results->WriteStudy(result, experiment, boxes, params, err) ? kExitOk : kExitUsage;
}

}  // namespace teplo
