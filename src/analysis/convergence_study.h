#pragma once
// The convergence study: the experiment as entered, run on K grids refined level by level up to
// one time T*, and the error of each level, against the exact solution where it is given, else
// by Richardson's estimate from successive levels, with its ratio to the previous level and the
// observed order p = log₂(ratio). One piece for the window (on a worker thread) and teplo-run.

#include "engine/param_table.h"
#include "form/entry_boxes.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace teplo {

class TExperiment;

// How the time step follows the grid from one level to the next.
enum class Refinement {
    KeepR,    // «r постоянно»: n ×2, Δt/4, the order in h
    DtWithH,  // «Δt ∝ h»: n ×2, Δt/2, r doubling, the combined order
    DtOnly,   // «только Δt»: n fixed, Δt/2, the order in Δt
};

// «r постоянно», «Δt ∝ h», «только Δt».
std::string RefinementName(Refinement rule);

// Whether the rule means something for the scheme of weight sigma: «Δt ∝ h» only from σ = ½ on,
// where the scheme's error has no part in Δt that may cancel the part in h² (below it
// h²(1/12 − r/2) changes sign as r doubles, and the orders tell nothing).
bool RuleOffered(Refinement rule, double sigma);
// Why the rule is not offered for sigma, for the user: "«Δt ∝ h» … σ = 0".
std::string RuleRefusal(Refinement rule, double sigma);

inline constexpr int kLeastStudyLevels = 3;
inline constexpr int kMostStudyLevels = 6;
inline constexpr int kDefaultStudyLevels = 4;

// What the demonstration has computed since t = 0: its layers after the initial one, and t.
struct DemoRun {
    std::int64_t layers = 0;
    double t = 0;
};

// T* unless the student gives one: T in the mode "Задать T и разбиение m", the current t when the
// demonstration has run, else 1.
double DefaultStudyTime(const EntryBoxes& boxes, const TExperiment& experiment, const DemoRun& run);

// The first level's m, so that its step is T*/m exactly: the mode's m when T* is its T, the
// layers the demonstration has run when T* is its t, else T*/Δt to the nearest whole number, at
// least 1. None when that many layers cannot be counted (beyond the 32-bit range of m).
std::optional<std::int64_t> FirstLevelSteps(double until, const EntryBoxes& boxes, const TExperiment& experiment,
                                            const DemoRun& run);
// Why a T* is refused whose first level's layers cannot be counted.
std::string UncountableTimeMessage(double until, const TExperiment& experiment);

struct StudyPlan {
    int levels = kDefaultStudyLevels;  // K
    Refinement rule = Refinement::KeepR;
    double until = 1;             // T*
    std::int64_t firstSteps = 1;  // m of the first level
};

// One level's grid.
struct StudyLevel {
    std::int64_t n = 0;
    std::int64_t steps = 0;  // m: the layers after the initial one, each T*/m long
    double h = 0, dt = 0, r = 0;
};

// The levels of the plan over the experiment's L, a² and n, as the study will make them.
std::vector<StudyLevel> PlanLevels(const StudyPlan& plan, const TExperiment& experiment);

// Whether every level of the plan keeps r below the scheme's threshold.
bool LevelsStable(const StudyPlan& plan, const TExperiment& experiment);

// The experiment as entered: its entries and its parameter table, copied so that the study may
// run while the window goes on.
struct StudySource {
    PlainEntryBoxes boxes;
    PlainParamTable params;
};
StudySource SourceOf(const EntryBoxes& boxes, const ParamTable& params);

// Why a study gave no table; the level it stopped at, counted from 1 (0: before any level).
class StudyFailure : public std::runtime_error {
public:
    enum class Kind {
        Rejected,  // a level's entries were not taken
        Unstable,  // a level's r is not below the threshold
        Code,      // an evaluation code, of the scheme or of U
        Failure,   // a failure raised by the initial layer
        TooLarge,  // a level's n or m beyond the 32-bit range
        Memory,    // the study needs more memory than there is
        Cancelled,
    };
    StudyFailure(Kind kind, std::string message, std::string where, std::int64_t layer = 0);

    Kind kind() const { return kind_; }
    const std::string& message() const { return message_; }
    // "уровень 2 из 4: n = 100, Δt = 0,000833333333333333" and where in it, or empty.
    const std::string& where() const { return where_; }
    // Cancelled: the layers of its level computed by then; else 0.
    std::int64_t layer() const { return layer_; }

private:
    Kind kind_;
    std::string message_;
    std::string where_;
    std::int64_t layer_;
};

struct StudyRow {
    int level = 0;  // from 1
    StudyLevel grid;
    double errMax = 0, errL2 = 0;
    // Of the max error, to the previous row's; none in the first row or without a finite value.
    std::optional<double> ratio, order;
    std::size_t leftOut = 0;  // against U: the nodes where U has no value, left out of both
};

struct StudyResult {
    StudyPlan plan;
    // What it was computed from, and the weight of its scheme as the entries gave it.
    StudySource source;
    double sigma = 0;
    // Against U; otherwise Richardson's estimate eₖ = ‖uₖ − uₖ₊₁‖ at the coarsest grid's nodes,
    // the finest level giving no row of its own. Either norm weighs the nodes as the trapezoid
    // rule does (LayerError).
    bool againstExact = false;
    std::vector<StudyRow> rows;
};

// Told the share of the work done after every layer; asked before every layer whether to stop,
// and once more before the table is given.
struct StudyProgress {
    std::function<void(double share)> done;
    const std::atomic<bool>* cancel = nullptr;
};

// Every level's entries and r, and the memory of the whole study, are checked before anything is
// computed; then one level at a time is computed, its layers freed before the next. Raises
// StudyFailure.
StudyResult RunStudy(const StudySource& source, const StudyPlan& plan, const StudyProgress& progress = {});

// "уровень 2 из 4: n = 100, Δt = 0,000833333333333333".
std::string LevelName(int level, int levels, const StudyLevel& grid);

}  // namespace teplo
