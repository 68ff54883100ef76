#pragma once
// teplo-run: an experiment file run without windows, its layers printed as CSV.

#include "experiment/runner_options.h"

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace teplo {

inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 2;        // bad arguments; a file that cannot be read or written
inline constexpr int kExitConvergence = 3;  // r too large: nothing computed
inline constexpr int kExitCode = 4;         // an evaluation code met
inline constexpr int kExitFailure = 5;      // a failure escaped the initial layer
inline constexpr int kExitRejected = 6;     // the experiment's entries rejected: nothing computed

// Runs an experiment file as the program would, writing the layers as CSV to `out`
// and every message to `err`. Returns the exit status.
int RunExperimentFile(const RunOptions& options, std::ostream& out, std::ostream& err);

// The whole command: the arguments after the program name parsed, then the help, the
// version or the run. Returns the exit status.
int RunCommand(const std::vector<std::string>& args, std::string_view version, std::ostream& out,
               std::ostream& err);

}  // namespace teplo
