#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace teplo {

// teplo-run FILE.etp [--steps N] [--every K] [--save-to OUT.etp]
struct RunOptions {
    std::string file;
    long long steps = 0;
    long long every = 1;
    std::string saveTo;
    bool help = false;
};

inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 2;        // bad arguments, or FILE missing or unreadable
inline constexpr int kExitConvergence = 3;  // r too large: nothing computed
inline constexpr int kExitCode = 4;         // an evaluation code met
inline constexpr int kExitFailure = 5;      // a failure escaped the initial layer

extern const char* const kRunUsage;

// Parses the arguments after the program name; false on a bad argument.
bool ParseRunOptions(const std::vector<std::string>& args, RunOptions& options);

// Runs an experiment file as the program would, writing the layers as CSV to `out`
// and every message to `err`. Returns the exit status.
int RunExperimentFile(const RunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace teplo
