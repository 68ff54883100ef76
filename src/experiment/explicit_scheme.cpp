#include "experiment/explicit_scheme.h"

#include "engine/errors.h"
#include "engine/numbers.h"
#include "experiment/experiment.h"
#include "experiment/layer_threads.h"

#include <algorithm>
#include <array>
#include <utility>

namespace teplo {
namespace {

NodeGrid GridOf(const LayerTask& task) { return {task.model.h(), task.cur.size()}; }

}  // namespace

std::string ExplicitScheme::Name() const { return "явная (σ = " + RealForm(Weight()) + ")"; }

double ExplicitScheme::AmplificationFactor(double r, double bDt, double phi) const
{
    return TwoLayerFactor(r, Weight(), bDt, phi);
}

std::string ExplicitScheme::InteriorFormula(const std::array<std::string, 3>& prev,
                                            const std::array<std::string, 3>& next) const
{
    const std::string second = prev[0] + " − 2·" + prev[1] + " + " + prev[2];
    return next[1] + " = (" + prev[1] + " + r·(" + second + ") + Δt·f) / (1 + b·Δt)";
}

LayerOutcome ExplicitScheme::NewLayer(const LayerTask& task)
{
    LayerOutcome outcome;
    failingNode_.reset();
    // What the layer does not compute keeps the previous one: the ends until they are
    // computed (an end of no known kind never is), and the interior from interiorKeptFrom_
    // on, which the interior's road moves on as it computes.
    const std::span<double> cur = task.cur;
    const std::size_t last = cur.size() - 1;
    cur[0] = task.prev[0];
    cur[last] = task.prev[last];
    interiorKeptFrom_ = 1;
    // From the scheme's own arithmetic or from inside an evaluation alike.
    std::optional<Failure> failure;
    try {
        const double time = Finite(task.model.t() + task.model.dt());
        InteriorRun interior = NewInterior(task, time);
        failure = std::move(interior.failure);
        if (!failure) {
            outcome.code = interior.code;
            KeepFirstCode(outcome.code, NewEnd(task, LeftEnd(task.model), time));
            KeepFirstCode(outcome.code, NewEnd(task, RightEnd(task.model), time));
        }
    } catch (const std::exception& e) {
        failure = FailureOf(e);
    }
    if (failure) {
        const auto from = static_cast<std::ptrdiff_t>(std::min(interiorKeptFrom_, last));
        std::copy(task.prev.begin() + from, task.prev.end() - 1, cur.begin() + from);
        outcome.code = kStepFailed;
        outcome.failure = StepFailure{failure->kind, std::move(failure->text), failingNode_};
    }
    workers_.LayerEnded(task);
    return outcome;
}

ExplicitScheme::InteriorRun ExplicitScheme::NewInterior(const LayerTask& task, double time)
{
    if (task.cur.size() < 3)
        return {};  // no interior node
    TExperiment& model = task.model;
    FunctionSlot& f = model.BoundSlot(SlotId::f, time);
    const InteriorCoefficients k = MakeInteriorCoefficients(model.aa(), model.h(), model.dt(), model.b());
    const int threads = workers_.Threads(task, task.cur.size() - 2);
    if (threads > 1)
        return NewInteriorOnThreads(task, threads, f, time, k);
    // The interior nodes are 1 .. n - 1.
    InteriorRun run = NewInteriorNodes(task, f, 1, task.cur.size() - 1, k);
    interiorKeptFrom_ = run.failedAt;
    if (run.failure) {
        f.NoteLastNode(GridOf(task).X(run.failedAt));  // not the end of its batch
        failingNode_ = run.failedAt;
    }
    return run;
}

ExplicitScheme::InteriorRun ExplicitScheme::NewInteriorNodes(const LayerTask& task, FunctionSlot& f, std::size_t first,
                                                             std::size_t end, const InteriorCoefficients& k)
{
    // A batch of sources, then the batch of nodes; a node that fails, on either, ends
    // the run, the nodes from it on to be given their previous values.
    InteriorRun run;
    std::array<double, kNodeBatch> sources;
    std::array<int, kNodeBatch> codes;
    const NodeGrid grid = GridOf(task);
    try {
        for (std::size_t from = first; from < end; from += kNodeBatch) {
            run.failedAt = from;
            const std::size_t count = std::min(kNodeBatch, end - from);
            std::exception_ptr failure;
            const std::size_t done = f.EvalGrid(grid, from, {sources.data(), count}, codes, failure);
            const std::size_t bad = InteriorNodes(task.prev.data(), task.cur.data(), sources.data(), from, done, k);
            if (run.code == 0)
                run.code = FirstCode({codes.data(), bad - from});
            if (bad < from + done) {
                run.failedAt = bad;
                RaiseNotFinite(task.cur[bad]);
            }
            if (failure) {
                run.failedAt = from + done;
                std::rethrow_exception(failure);
            }
        }
        run.failedAt = end;
    } catch (const std::exception& e) {
        run.failure = FailureOf(e);
    }
    return run;
}

ExplicitScheme::InteriorRun ExplicitScheme::NewInteriorOnThreads(const LayerTask& task, int threads, FunctionSlot& f,
                                                                 double time, const InteriorCoefficients& k)
{
    // Each thread takes a run of nodes with a copy of f of its own.
    const std::span<FunctionSlot> copies = workers_.Copies(task, f, threads, time);
    const std::size_t interior = task.cur.size() - 2;
    runs_.resize(copies.size());
    auto chunk = [&](int c) {
        const auto index = static_cast<std::size_t>(c);
        const std::size_t first = 1 + interior * index / runs_.size();
        const std::size_t end = 1 + interior * (index + 1) / runs_.size();
        runs_[index] = NewInteriorNodes(task, copies[index], first, end, k);
    };
    ForEachOnThreads(threads, chunk);

    // The first failure in node order stands, and the nodes from it on are left as
    // one thread leaves them: as they were on the previous layer.
    const NodeGrid grid = GridOf(task);
    InteriorRun all;
    for (InteriorRun& run : runs_) {
        if (run.failure) {
            interiorKeptFrom_ = run.failedAt;
            f.NoteLastNode(grid.X(run.failedAt));
            failingNode_ = run.failedAt;
            all.failure = std::exchange(run.failure, std::nullopt);
            return all;
        }
        KeepFirstCode(all.code, run.code);
    }
    interiorKeptFrom_ = task.cur.size() - 1;
    f.NoteLastNode(grid.X(task.cur.size() - 2));
    return all;
}

int ExplicitScheme::NewEnd(const LayerTask& task, const EndNode& end, double time)
{
    failingNode_ = end.node;
    int code = 0;
    // An end of no known kind is left as it was.
    if (end.kind) {
        const EndRow row = EndRowAt(task.model, end, time, code);
        task.cur[end.node] = SolveForEnd(row, task.cur[end.inner]);
    }
    return code;
}

}  // namespace teplo
