#pragma once
// Runs the registered benchmarks, named "<group>/<variant>/<case>", and prints after
// the usual table the time of one variant over another's for every case.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace teplo::bench {

struct Ratio {
    std::string numerator;    // a variant
    std::string denominator;  // another variant
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colour only on a terminal: output sent to a file or a pipe stays free of escape codes.
    RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Failed runs have no usable time, and aggregates such as a mean over repetitions
            // would overwrite the measured one.
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            const std::string name = run.benchmark_name();
            const auto first = name.find('/');
            const auto second = name.find('/', first + 1);
            if (first == std::string::npos || second == std::string::npos)
                continue;
            // The adjusted time is in the run's own unit: 1.5 us gives 1.5 * 1e9 / 1e6 = 1500 ns,
            // so variants registered with different units still compare.
            const double ns = run.GetAdjustedRealTime() * benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
                              benchmark::GetTimeUnitMultiplier(run.time_unit);
            // "NextLayer/hand/sin1000" is filed under case "sin1000", variant "hand". The group is
            // dropped, and a later run with the same case and variant replaces the earlier.
            times_[name.substr(second + 1)][name.substr(first + 1, second - first - 1)] = ns;
        }
    }

    void PrintRatios(const std::vector<Ratio>& ratios) const
    {
        std::printf("\n%-8s", "case");
        for (const Ratio& r : ratios)
            std::printf("  %18s", (r.numerator + "/" + r.denominator).c_str());
        std::printf("\n");
        for (const auto& [name, variants] : times_) {
            std::printf("%-8s", name.c_str());
            for (const Ratio& r : ratios) {
                const auto n = variants.find(r.numerator), d = variants.find(r.denominator);
                if (n == variants.end() || d == variants.end())
                    std::printf("  %18s", "-");
                else
                    std::printf("  %18.4f", n->second / d->second);
            }
            std::printf("\n");
        }
    }

private:
    std::map<std::string, std::map<std::string, double>> times_;  // case -> variant -> ns
};

inline int RunAndPrintRatios(int argc, char** argv, const std::vector<Ratio>& ratios)
{
    // Initialize takes the flags it knows out of argv; whatever is left is reported as an error.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios(ratios);
    benchmark::Shutdown();
    return 0;
}

}  // namespace teplo::bench
