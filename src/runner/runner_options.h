#pragma once
// The arguments of teplo-run: one table of options, which the parsing and the help both read.

#include "analysis/convergence_study.h"
#include "analysis/scheme_comparison.h"
#include "runner/runner_settings.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace teplo {

struct RunOptions {
    enum class Request { Run, Help, Version };
    Request request = Request::Run;
    std::string file;
    std::optional<long long> steps;
    std::optional<double> until;
    long long every = 1;
    std::vector<EntrySetting> settings;
    bool keepGoing = false;
    std::string saveTo;
    std::string plot;                // the printed layers as a chart, PNG or SVG
    std::string map;                 // the map u(x,t) of every layer computed, PNG or SVG
    std::string report;              // the lab report, PDF
    char separator = 0;              // the decimal separator of the file and the --set values; 0: the locale's
    std::optional<int> convergence;  // K: the convergence study on K grids, its table printed instead
    Refinement refine = Refinement::KeepR;
    bool unstable = false;  // «Разрешить неустойчивый расчёт» ticked
    // --compare: the weights run beside the experiment's own, their texts as typed.
    std::vector<ComparedWeight> compare;
    std::optional<long long> system;  // K: the system of layer K printed instead of the layers
    bool WantsResults() const { return !plot.empty() || !map.empty() || !report.empty(); }
};

// One option: its names, its value and what it must be, how it is taken, its line of help.
struct RunOption {
    std::string_view name;      // "--steps"
    std::string_view alias;     // "-h", or empty
    std::string_view value;     // the value's placeholder; empty for a switch
    std::string_view expected;  // what the value must be, as the error says it
    bool repeatable;
    bool inUsage;                                               // listed on the usage line
    bool (*take)(std::string_view value, RunOptions& options);  // false: not what was expected
    std::string_view help;
};
std::span<const RunOption> RunOptionTable();

// Parses the arguments after the program name, "--name VALUE" or "--name=VALUE"; "--" ends
// the options. Help and version are taken where they stand. Returns the error that names the
// bad argument and what was expected, nullopt when all is well.
std::optional<std::string> ParseRunOptions(const std::vector<std::string>& args, RunOptions& options);

}  // namespace teplo
