#pragma once
// teplo-run: an experiment file run without windows, its layers printed as CSV.

#include "runner/runner_options.h"

#include <functional>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace teplo {

class EntryBoxes;
class ParamTable;
class TExperiment;
struct StudyResult;

inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 2;        // bad arguments; a file that cannot be read or written
inline constexpr int kExitConvergence = 3;  // r too large: nothing computed
inline constexpr int kExitCode = 4;         // an evaluation code met
inline constexpr int kExitFailure = 5;      // a failure escaped the initial layer
inline constexpr int kExitRejected = 6;     // the experiment's entries rejected: nothing computed
inline constexpr int kExitUnstable = 7;     // an unstable run allowed grew past the growth guard
inline constexpr int kExitMemory = 8;       // a convergence study would not fit in memory: nothing computed
inline constexpr int kExitSignal = 128;     // + the number of the SIGINT or SIGTERM that ended the run

// What a run leaves besides its CSV: the pictures and the report of --plot, --map and
// --report, which need more than the standard library. Told of every layer computed, then
// asked to write its files once the run has ended well.
class RunResults {
public:
    virtual ~RunResults() = default;
    // Before the first layer. False, with the reason said on `err`: nothing is computed.
    virtual bool Prepare(std::ostream& err) = 0;
    // exact: U at the nodes of a printed layer, when given and had; empty otherwise.
    virtual void Layer(long long step, const TExperiment& experiment, bool printed, std::span<const double> exact) = 0;
    // False, with the reason said on `err`, when a file could not be written.
    virtual bool Write(const TExperiment& experiment, const EntryBoxes& boxes, const ParamTable& params,
                       std::ostream& err) = 0;
    // For --convergence, instead of Layer and Write: the study's plot and report.
    virtual bool WriteStudy(const StudyResult& study, const TExperiment& experiment, const EntryBoxes& boxes,
                            const ParamTable& params, std::ostream& err) = 0;
};

// Makes the results the options ask for; called once the entries are accepted, and only when
// options.WantsResults().
using MakeRunResults = std::function<std::unique_ptr<RunResults>(const RunOptions&)>;

// Runs an experiment file as the program would, writing the layers as CSV to `out`
// and every message to `err`. Returns the exit status.
int RunExperimentFile(const RunOptions& options, std::ostream& out, std::ostream& err,
                      const MakeRunResults& makeResults = {});

// The whole command: the arguments after the program name parsed, then the help, the
// version or the run. Returns the exit status.
int RunCommand(const std::vector<std::string>& args, std::string_view version, std::ostream& out, std::ostream& err,
               const MakeRunResults& makeResults = {});

}  // namespace teplo
