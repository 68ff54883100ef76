#pragma once
// teplo-run --convergence: the study of the experiment opened, its table as CSV on stdout and
// nothing else there; with --plot its log-log plot, with --report a report that holds both.

#include "runner/runner.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace teplo {

// A message as the run prints it: its caption, its text, what it is about.
using PrintRunMessage =
    std::function<void(const std::string& caption, std::string_view text, const std::string& about)>;

// The entries have been taken. Returns the exit status: «Δt ∝ h» below σ = ½ or a T* whose
// layers cannot be counted 2, a level's rejected entries 6, its r not below the threshold 3, an
// evaluation code 4, a failure of an initial layer 5, a study that does not fit in memory 8,
// stopped by SIGINT or SIGTERM 128 + the signal (the table not printed).
int RunConvergence(const RunOptions& options, const TExperiment& experiment, const EntryBoxes& boxes,
                   const ParamTable& params, std::ostream& out, std::ostream& err, const MakeRunResults& makeResults,
                   const PrintRunMessage& print);

}  // namespace teplo
