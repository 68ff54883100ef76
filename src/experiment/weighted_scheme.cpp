#include "experiment/weighted_scheme.h"

#include "base/figure_text.h"

#include "engine/errors.h"
#include "engine/numbers.h"
#include "experiment/difference_scheme.h"
#include "experiment/experiment.h"
#include "experiment/layer_threads.h"
#include "experiment/sweep_rows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <limits>

namespace teplo {

std::string WeightedScheme::Name() const
{
    const std::string weight = "(σ = " + RealForm(sigma_) + ")";
    if (sigma_ == 0.5)
        return "Кранка — Николсон " + weight;
    if (sigma_ == 1)
        return "неявная " + weight;
    return "с весами " + weight;
}

std::string WeightedScheme::Sentence() const
{
    std::string name = "с весами σ = " + RealForm(sigma_);
    if (sigma_ == 0.5)
        name += " (Кранка — Николсон)";
    else if (sigma_ == 1)
        name += " (неявной)";
    const double threshold = StabilityThreshold();
    const std::string stable =
        std::isinf(threshold) ? "при любом r" : "при r = a²·Δt/h² < " + FigureText(threshold, DecimalSeparator());
    return "Решение находится по схеме " + name + ", устойчивой " + stable + ".";
}

double WeightedScheme::StabilityThreshold() const
{
    if (sigma_ >= 0.5)
        return std::numeric_limits<double>::infinity();
    return 1 / (2 * (1 - 2 * sigma_));
}

double WeightedScheme::AmplificationFactor(double r, double bDt, double phi) const
{
    return TwoLayerFactor(r, sigma_, bDt, phi);
}

std::string WeightedScheme::InteriorFormula(const std::array<std::string, 3>& prev,
                                            const std::array<std::string, 3>& next) const
{
    const std::string second = prev[0] + " − 2·" + prev[1] + " + " + prev[2];
    return "−σr·" + next[0] + " + (1 + b·Δt + 2σr)·" + next[1] + " − σr·" + next[2] + " = " + prev[1] +
           " + (1 − σ)·r·(" + second + ") + Δt·f";
}

std::optional<double> WeightedScheme::InteriorResidual(const TExperiment& model, const std::array<double, 3>& prev,
                                                       const std::array<double, 3>& next, double f) const
{
    // The row as solved, over Δt: the form shown.
    const WeightedCoefficients k = MakeWeightedCoefficients(model.aa(), model.h(), model.dt(), model.b(), sigma_);
    return teplo::InteriorResidual(next, 1, InteriorRhs(prev, 1, f, k), k) * model.dt();
}

// The functions evaluated as the explicit layer evaluates them, f at the interior nodes in their
// order and then the ends, then the system solved. A solve cannot keep half a layer: any failure
// leaves the previous one whole.
LayerOutcome WeightedScheme::NewLayer(const LayerTask& task)
{
    LayerOutcome outcome;
    int& code = outcome.code;
    TExperiment& model = task.model;
    try {
        const double time = Finite(model.t() + model.dt());
        WeightedSystem system{};
        system.interior = MakeWeightedCoefficients(model.aa(), model.h(), model.dt(), model.b(), sigma_);
        sweep_.Fit(task.cur.size());
        code = Sources(task, system.interior, time);
        system.left = NewEndRow(task, LeftEnd(model), time, code);
        system.right = NewEndRow(task, RightEnd(model), time, code);
        if (sweep_.Blocks() == 1) {
            sweep_.Factor(system);
            sweep_.SolvePlain(task.cur, system);
        } else {
            sweep_.SolveSeparators(task.cur, system);
            CorrectBlocks(task);
        }
    } catch (const std::exception& e) {
        std::copy(task.prev.begin(), task.prev.end(), task.cur.begin());
        // A solve has no node of its own to name.
        Failure failure = FailureOf(e);
        outcome.failure = StepFailure{failure.kind, std::move(failure.text), std::nullopt};
        outcome.code = kStepFailed;
    }
    workers_.LayerEnded(task);
    return outcome;
}

int WeightedScheme::Sources(const LayerTask& task, const WeightedCoefficients& k, double time)
{
    FunctionSlot& f = task.model.BoundSlot(SlotId::f, time);
    const std::size_t blocks = sweep_.Blocks();
    sweep_.FactorBlocks(k);
    runs_.resize(blocks);
    threads_ = workers_.Threads(task, blocks);
    if (threads_ == 1) {
        for (std::size_t b = 0; b < blocks; ++b) {
            runs_[b] = BlockSources(task, f, b, k);
            if (runs_[b].failure)
                break;
        }
        if (blocks > 1)
            sweep_.SweepBlocks(task.cur, 0, blocks);
    } else {
        // Each thread takes a run of blocks with a copy of f of its own.
        const std::span<FunctionSlot> copies = workers_.Copies(task, f, threads_, time);
        auto part = [&](int c) {
            const auto index = static_cast<std::size_t>(c);
            const std::size_t first = blocks * index / copies.size();
            const std::size_t end = blocks * (index + 1) / copies.size();
            for (std::size_t b = first; b < end; ++b)
                runs_[b] = BlockSources(task, copies[index], b, k);
            sweep_.SweepBlocks(task.cur, first, end);
        };
        ForEachOnThreads(threads_, part);
    }
    // The first failure in node order stands, as one thread meets it.
    const NodeGrid grid{task.model.h(), task.cur.size()};
    int code = 0;
    for (std::size_t b = 0; b < blocks; ++b) {
        BlockRun& run = runs_[b];
        if (run.failure) {
            f.NoteLastNode(grid.X(run.failedAt));
            throw EngineError(run.failure->kind, run.failure->text);
        }
        KeepFirstCode(code, run.code);
    }
    if (threads_ > 1)
        f.NoteLastNode(grid.X(task.cur.size() - 2));
    return code;
}

// The sources a batch at a time straight into the new layer, then the right-hand sides over them.
WeightedScheme::BlockRun WeightedScheme::BlockSources(const LayerTask& task, FunctionSlot& f, std::size_t block,
                                                      const WeightedCoefficients& k)
{
    BlockRun run;
    const NodeRange range = sweep_.Sources(block);
    const NodeGrid grid{task.model.h(), task.cur.size()};
    std::array<int, kNodeBatch> codes;
    try {
        for (std::size_t from = range.first; from < range.end; from += kNodeBatch) {
            const std::size_t count = std::min(kNodeBatch, range.end - from);
            std::exception_ptr failure;
            const std::size_t done = f.EvalGrid(grid, from, task.cur.subspan(from, count), codes, failure);
            RowRhs(task.prev.data(), task.cur.data(), from, done, k);
            KeepFirstCode(run.code, FirstCode({codes.data(), done}));
            if (failure) {
                run.failedAt = from + done;
                std::rethrow_exception(failure);
            }
        }
    } catch (const std::exception& e) {
        run.failure = FailureOf(e);
    }
    return run;
}

void WeightedScheme::CorrectBlocks(const LayerTask& task)
{
    const std::size_t blocks = sweep_.Blocks();
    bool finite = true;
    if (threads_ == 1) {
        finite = sweep_.CorrectBlocks(task.cur, 0, blocks);
    } else {
        // Each thread corrects the blocks it swept, still in its caches.
        std::array<bool, 64> parts{};
        auto part = [&](int c) {
            const auto index = static_cast<std::size_t>(c);
            parts[index] = sweep_.CorrectBlocks(task.cur, blocks * index / threads_, blocks * (index + 1) / threads_);
        };
        ForEachOnThreads(threads_, part);
        finite = std::all_of(parts.begin(), parts.begin() + threads_, [](bool p) { return p; });
    }
    if (!finite)
        throw ArithmeticError(FailureKind::Overflow);
}

EndRow WeightedScheme::NewEndRow(const LayerTask& task, const EndNode& end, double time, int& code)
{
    if (!end.kind)
        return KeptRow(task.prev[end.node]);
    int endCode = 0;
    const EndRow row = EndRowAt(task.model, end, time, endCode);
    KeepFirstCode(code, endCode);
    return row;
}

}  // namespace teplo
