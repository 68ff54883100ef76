#include "analysis/convergence_study.h"

#include "analysis/exact_layer.h"
#include "analysis/layer_measures.h"
#include "analysis/study_memory.h"
#include "base/figure_text.h"
#include "engine/numbers.h"
#include "experiment/experiment.h"
#include "experiment/layer_run.h"
#include "form/validation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace teplo {
namespace {

// Levels are planned in 64 bits, but nodes are indexed with 32, so Run refuses an n or m above
// this.
constexpr std::int64_t kMost32 = std::numeric_limits<std::int32_t>::max();

bool Near(double a, double b) { return std::abs(a - b) <= 1e-12 * std::max(std::abs(a), std::abs(b)); }

// The factors of n and m from one level to the next.
struct Factors {
    std::int64_t n, m;
};

// As r = Δt·a²/h², halving h needs Δt/4 to keep r: n = 10, m = 100 goes to n = 20, m = 400 under
// KeepR.
Factors FactorsOf(Refinement rule)
{
    switch (rule) {
    case Refinement::KeepR: return {2, 4};
    case Refinement::DtWithH: return {2, 2};
    case Refinement::DtOnly: return {1, 2};
    }
    return {1, 1};
}

// a·f, or a value beyond the 32-bit range when it would overflow.
std::int64_t Times(std::int64_t a, std::int64_t f)
{
    // Dividing the limit tests for overflow without causing it, which needs f of at least 1. A
    // product once capped stays at the cap on later levels, and Run then stops with TooLarge.
    return a > std::numeric_limits<std::int64_t>::max() / f ? std::numeric_limits<std::int64_t>::max() : a * f;
}

// One level's own experiment and the texts it was made from.
struct LevelModel {
    explicit LevelModel(const StudySource& source) : params(source.params), boxes(source.boxes) {}
    PlainParamTable params;
    PlainEntryBoxes boxes;
    // Built from params, so it must stay declared after it: members are initialized in the order
    // of declaration.
    TExperiment experiment{params};
};

// The level's experiment: the source's entries with the level's n, and T*, m in the mode
// "Задать T и разбиение m", taken as Open takes a file's.
std::unique_ptr<LevelModel> MakeLevel(const StudySource& source, const StudyPlan& plan, const StudyLevel& grid,
                                      const std::string& where)
{
    auto level = std::make_unique<LevelModel>(source);
    PlainEntryBoxes& boxes = level->boxes;
    boxes.SetText(Box::Editn, std::to_string(grid.n));
    boxes.SetDeltaTMode(false);
    boxes.SetText(Box::EditT, RealForm(plan.until));
    boxes.SetText(Box::Editm, std::to_string(grid.steps));
    const ValidationResult taken = ValidateEntries(boxes, level->experiment, Sender::None());
    if (!taken.messages.empty()) {
        std::string text;
        for (const EntryMessage& message : taken.messages)
            text += (text.empty() ? "" : " ") + message.text;
        throw StudyFailure(StudyFailure::Kind::Rejected, text, where);
    }
    const TExperiment& e = level->experiment;
    if (!(e.GetR() < e.RThreshold()))
        throw StudyFailure(StudyFailure::Kind::Unstable, ConvergenceMessage(),
                           where + ", r = " + FigureText(e.GetR(), DecimalSeparator()));
    return level;
}

// The values of a level's last layer at the nodes of the coarsest grid, `stride` nodes apart.
std::vector<double> AtCoarseNodes(const TExperiment& e, std::int64_t coarseN, std::int64_t stride)
{
    std::vector<double> values;
    values.reserve(static_cast<std::size_t>(coarseN) + 1);
    for (std::int64_t j = 0; j <= coarseN; ++j)
        values.push_back(e.GetCur(static_cast<std::int32_t>(j * stride)));
    return values;
}

class Study {
public:
    Study(const StudySource& source, const StudyPlan& plan, const StudyProgress& progress)
        : source_(source), plan_(plan), progress_(progress)
    {
    }

    StudyResult Run()
    {
        StudyResult result;
        result.plan = plan_;
        result.source = source_;
        Plan(result);
        // Every level's entries and r checked before the first layer, each model made and let go
        // at once, so that no two levels' layers are held together.
        for (std::size_t k = 0; k < grids_.size(); ++k) {
            const std::unique_ptr<LevelModel> level = MakeLevel(source_, plan_, grids_[k], Where(k));
            grids_[k] = Grid(level->experiment, grids_[k].steps);
            totalWork_ += Work(grids_[k]);
        }
        std::vector<double> coarser;  // the previous level's values at the coarsest nodes
        for (std::size_t k = 0; k < grids_.size(); ++k) {
            const std::unique_ptr<LevelModel> level = MakeLevel(source_, plan_, grids_[k], Where(k));
            TExperiment& e = level->experiment;
            Compute(e, k);
            if (result.againstExact) {
                result.rows.push_back(AgainstExact(e, k));
                continue;
            }
            std::vector<double> finer = AtCoarseNodes(e, grids_.front().n, grids_[k].n / grids_.front().n);
            if (k > 0)
                result.rows.push_back(Successive(coarser, finer, k - 1));
            coarser = std::move(finer);
        }
        Ratios(result.rows);
        // Cancelled after its last layer, the study gives no table either.
        if (progress_.cancel && progress_.cancel->load(std::memory_order_relaxed))
            throw Cancelled(grids_.size() - 1, grids_.back().steps);
        return result;
    }

private:
    // The grids of the plan, the weight and how the errors are measured, from the entries as the
    // first level takes them, and whether the levels can be counted and held; its model let go
    // before any level is made.
    void Plan(StudyResult& result)
    {
        PlainParamTable params(source_.params);
        PlainEntryBoxes boxes(source_.boxes);
        TExperiment base(params);
        ValidateEntries(boxes, base, Sender::None());
        grids_ = PlanLevels(plan_, base);
        result.sigma = base.sigma();
        result.againstExact = base.HasExact() && plan_.rule != Refinement::DtOnly;
        for (std::size_t k = 0; k < grids_.size(); ++k)
            if (grids_[k].n > kMost32 || grids_[k].steps > kMost32)
                throw StudyFailure(StudyFailure::Kind::TooLarge,
                                   "Сетка уровня слишком мелка: n и m должны быть не больше " +
                                       std::to_string(kMost32) + ".",
                                   Where(k) + ", m = " + std::to_string(grids_[k].steps));
        if (const std::optional<std::string> refusal = StudyMemoryRefusal(grids_, base, result.againstExact))
            throw StudyFailure(StudyFailure::Kind::Memory, *refusal,
                               "самый мелкий уровень: n = " + std::to_string(grids_.back().n));
    }

    static StudyLevel Grid(const TExperiment& e, std::int64_t steps) { return {e.n(), steps, e.h(), e.dt(), e.GetR()}; }

    static double Work(const StudyLevel& grid)
    {
        return static_cast<double>(grid.n + 1) * static_cast<double>(grid.steps);
    }

    std::string Where(std::size_t k) const
    {
        return LevelName(static_cast<int>(k) + 1, static_cast<int>(grids_.size()), grids_[k]);
    }

    void Compute(TExperiment& e, std::size_t k)
    {
        int code = 0;
        try {
            e.InitLayers(code);
        } catch (const std::exception& failure) {
            throw StudyFailure(StudyFailure::Kind::Failure, failure.what(), Where(k) + ", начальный слой");
        }
        if (code != 0)
            throw StudyFailure(StudyFailure::Kind::Code, CodeMessage(code).value_or(std::to_string(code)),
                               Where(k) + ", начальный слой");
        const double layerWork = static_cast<double>(grids_[k].n + 1);
        LayerStops stops;
        stops.lastLayer = grids_[k].steps;
        LayerRun run(e, stops, progress_.cancel);
        for (LayerVerdict verdict = run.Start(); verdict.Goes();) {
            verdict = run.Next();
            if (verdict.kind == LayerVerdict::Kind::Cancelled)
                throw Cancelled(k, run.layer());
            if (verdict.kind == LayerVerdict::Kind::Failed)
                throw StudyFailure(StudyFailure::Kind::Code,
                                   CodeMessage(verdict.code).value_or(std::to_string(verdict.code)),
                                   Where(k) + ", слой " + std::to_string(run.layer()));
            doneWork_ += layerWork;
            if (progress_.done)
                progress_.done(totalWork_ > 0 ? doneWork_ / totalWork_ : 1);
        }
    }

    StudyFailure Cancelled(std::size_t k, std::int64_t layer) const
    {
        return StudyFailure(StudyFailure::Kind::Cancelled, "Исследование сходимости прервано.", Where(k), layer);
    }

    // Over the nodes where U has a value, read off the level's layer in place.
    StudyRow AgainstExact(TExperiment& e, std::size_t k) const
    {
        const ExactLayer exact = EvaluateExact(e, e.t());
        if (!exact.Had())
            throw StudyFailure(StudyFailure::Kind::Code, exact.failure, Where(k) + ", t = " + RealForm(e.t()));
        LayerErrorSum sum(e.h(), exact.u.size());
        for (std::size_t i = 0; i < exact.u.size(); ++i)
            sum.Add(i, static_cast<double>(i) * e.h(), e.GetCur(static_cast<std::int32_t>(i)), exact.u[i]);
        return Row(k, sum.Result());
    }

    // eₖ = ‖uₖ − uₖ₊₁‖ at the coarsest grid's nodes, weighed with the coarsest h.
    StudyRow Successive(const std::vector<double>& coarser, const std::vector<double>& finer, std::size_t k) const
    {
        const double h = grids_.front().h;
        LayerErrorSum sum(h, coarser.size());
        for (std::size_t j = 0; j < coarser.size(); ++j)
            sum.Add(j, static_cast<double>(j) * h, coarser[j], finer[j]);
        return Row(k, sum.Result());
    }

    StudyRow Row(std::size_t k, const LayerError& error) const
    {
        return {static_cast<int>(k) + 1, grids_[k], error.max, error.l2, {}, {}, error.leftOut};
    }

    // Errors of 0.04 and then 0.01 give the ratio 4 and the order 2, the base 2 matching the
    // halved step.
    static void Ratios(std::vector<StudyRow>& rows)
    {
        for (std::size_t k = 1; k < rows.size(); ++k) {
            const double ratio = rows[k - 1].errMax / rows[k].errMax;
            // A zero or infinite error can make the quotient infinite, NaN or zero; such a row
            // keeps both fields empty.
            if (std::isfinite(ratio) && ratio > 0) {
                rows[k].ratio = ratio;
                rows[k].order = std::log2(ratio);
            }
        }
    }

    const StudySource& source_;
    StudyPlan plan_;
    StudyProgress progress_;
    std::vector<StudyLevel> grids_;
    double totalWork_ = 0;
    double doneWork_ = 0;
};

}  // namespace

std::string RefinementName(Refinement rule)
{
    switch (rule) {
    case Refinement::KeepR: return "r постоянно";
    case Refinement::DtWithH: return "Δt ∝ h";
    case Refinement::DtOnly: return "только Δt";
    }
    return {};
}

bool RuleOffered(Refinement rule, double sigma) { return rule != Refinement::DtWithH || sigma >= 0.5; }

std::string RuleRefusal(Refinement rule, double sigma)
{
    return "«" + RefinementName(rule) + "» имеет смысл только для схем с σ ≥ " + RealForm(0.5) +
           ", а σ = " + RealForm(sigma) +
           ": ниже погрешность схемы по h и по Δt меняет знак при удвоении r, и порядки "
           "ничего не говорят.";
}

StudyFailure::StudyFailure(Kind kind, std::string message, std::string where, std::int64_t layer)
    : std::runtime_error(where.empty() ? message : message + " (" + where + ")"), kind_(kind),
      message_(std::move(message)), where_(std::move(where)), layer_(layer)
{
}

double DefaultStudyTime(const EntryBoxes& boxes, const TExperiment& experiment, const DemoRun& run)
{
    if (!boxes.DeltaTMode())
        return experiment.T();
    return run.layers > 0 ? run.t : 1.0;
}

std::optional<std::int64_t> FirstLevelSteps(double until, const EntryBoxes& boxes, const TExperiment& experiment,
                                            const DemoRun& run)
{
    if (!boxes.DeltaTMode() && Near(until, experiment.T()))
        return experiment.m();
    if (run.layers > 0 && Near(until, run.t))
        return run.layers <= kMost32 ? std::optional<std::int64_t>(run.layers) : std::nullopt;
    const double steps = std::round(until / experiment.dt());
    if (!(steps <= static_cast<double>(kMost32)))
        return std::nullopt;
    return std::max<std::int64_t>(1, static_cast<std::int64_t>(steps));
}

std::string UncountableTimeMessage(double until, const TExperiment& experiment)
{
    return "При T* = " + RealForm(until) + " и Δt = " + RealForm(experiment.dt()) + " первый уровень занял бы больше " +
           std::to_string(kMost32) + " слоёв: столько не сосчитать.\nУменьшите T*, пожалуйста.";
}

std::vector<StudyLevel> PlanLevels(const StudyPlan& plan, const TExperiment& experiment)
{
    const Factors factors = FactorsOf(plan.rule);
    std::vector<StudyLevel> levels;
    std::int64_t n = experiment.n(), m = std::max<std::int64_t>(1, plan.firstSteps);
    for (int k = 0; k < plan.levels; ++k) {
        StudyLevel level{n, m, experiment.L() / static_cast<double>(n), plan.until / static_cast<double>(m), 0};
        // For L = 1, a² = 0.25, T* = 1, n = 10, m = 100: h = 0.1, Δt = 0.01, r = 0.25. Under
        // DtWithH the next level has h = 0.05, Δt = 0.005 and r = 0.5.
        level.r = level.dt * experiment.aa() / (level.h * level.h);
        levels.push_back(level);
        n = Times(n, factors.n);
        m = Times(m, factors.m);
    }
    return levels;
}

bool LevelsStable(const StudyPlan& plan, const TExperiment& experiment)
{
    const std::vector<StudyLevel> levels = PlanLevels(plan, experiment);
    // The same strict comparison as in MakeLevel, but on the planned figures, before they pass
    // through texts.
    return std::all_of(levels.begin(), levels.end(),
                       [&](const StudyLevel& level) { return level.r < experiment.RThreshold(); });
}

StudySource SourceOf(const EntryBoxes& boxes, const ParamTable& params)
{
    StudySource source;
    for (int i = 0; i < kBoxCount; ++i)
        source.boxes.SetText(static_cast<Box>(i), boxes.Text(static_cast<Box>(i)));
    for (End end : {End::Left, End::Right})
        source.boxes.SetKind(end, boxes.Kind(end));
    source.boxes.SetDeltaTMode(boxes.DeltaTMode());
    // The column count is set before the cells, which are then copied two rows to a column.
    source.params.SetColCount(params.ColCount());
    for (int col = 0; col < params.ColCount(); ++col)
        for (int row = 0; row < 2; ++row)
            source.params.SetCell(col, row, params.Cell(col, row));
    return source;
}

StudyResult RunStudy(const StudySource& source, const StudyPlan& plan, const StudyProgress& progress)
{
    return Study(source, plan, progress).Run();
}

std::string LevelName(int level, int levels, const StudyLevel& grid)
{
    return "уровень " + std::to_string(level) + " из " + std::to_string(levels) + ": n = " + std::to_string(grid.n) +
           ", Δt = " + FigureText(grid.dt, DecimalSeparator());
}

}  // namespace teplo
