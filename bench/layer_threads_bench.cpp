// One time step (NextLayer) of the speed case, f(x,t) = c*sin(x)*exp(-t)+x^2/l with
// u(x,0) = f2(x/l*2-1), c = 0,5, r = 0.4, on one thread and with the interior split
// among 2, 3, 4, 8 and all the usable threads ("all", counter threads), from n = 2000 to
// 1000000: where splitting starts to pay is the threshold kThreadedLayerNodes.
// Tick: a demonstration's tick at n = 20000 and 100000, a layer and then the rest of
// 10 ms asleep, on one thread, on four, and as the model takes them ("model"); the CPU
// column is the processor time of the whole process per tick, the threads' spinning
// and waking included, layer_us the step's wall time.

#include "engine/numbers.h"
#include "engine/param_table.h"
#include "experiment/experiment.h"
#include "experiment/layer_threads.h"

#include "ratio_reporter.h"

#include <chrono>
#include <string>
#include <thread>
#include <utility>

namespace teplo::bench {
namespace {

// The speed case at n nodes, its initial layer computed; threads 0: as the model takes them.
struct SpeedCase {
    SpeedCase(int n, int threads)
    {
        SetDecimalSeparator(',');
        InitParamTable(table);
        model.SetN(n);
        model.SetDt(0.4 * model.h() * model.h() / model.aa());
        model.SetFuncF("c*sin(x)*exp(-t)+x^2/l");
        model.SetFuncFi("f2(x/l*2-1)");
        table.SetCell(ParamColumn(table, "c"), 1, "0,5");
        if (threads > 0)
            model.SetLayerThreads(threads, 0);
        int code = 0;
        model.InitLayers(code);
    }
    PlainParamTable table;
    TExperiment model{table};
};

void Step(benchmark::State& state, int n, int threads)
{
    SpeedCase c(n, threads);
    for (auto _ : state) {
        int code = 0;
        c.model.NextLayer(code);
        if (code != 0) {
            state.SkipWithError("the step reported a code");
            break;
        }
    }
    state.counters["threads"] = threads;
}

void Tick(benchmark::State& state, int n, int threads)
{
    SpeedCase c(n, threads);
    double layers = 0;  // the steps' wall time, in seconds
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        int code = 0;
        c.model.NextLayer(code);
        layers += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::this_thread::sleep_until(start + std::chrono::milliseconds(10));
    }
    state.counters["layer_us"] = layers * 1e6 / static_cast<double>(state.iterations());
}

void Register()
{
    const int usable = UsableLayerThreads();
    for (int n : {2000, 5000, 10000, 15000, 20000, 30000, 50000, 100000, 1000000}) {
        const std::pair<const char*, int> variants[] = {{"threads1", 1}, {"threads2", 2}, {"threads3", 3},
                                                        {"threads4", 4}, {"threads8", 8}, {"all", usable}};
        for (const auto& [name, threads] : variants)
            if (threads <= usable)
                benchmark::RegisterBenchmark(("Layer/" + std::string(name) + "/n" + std::to_string(n)).c_str(), Step, n,
                                             threads)
                    ->Unit(benchmark::kMicrosecond);
    }
    for (int n : {20000, 50000, 100000}) {
        for (const auto& [name, threads] : {std::pair{"threads1", 1}, std::pair{"threads4", 4}, std::pair{"model", 0}})
            benchmark::RegisterBenchmark(("Tick/" + std::string(name) + "/n" + std::to_string(n)).c_str(), Tick, n,
                                         threads)
                ->MeasureProcessCPUTime()
                ->Iterations(100)
                ->Unit(benchmark::kMicrosecond);
    }
}

}  // namespace
}  // namespace teplo::bench

int main(int argc, char** argv)
{
    teplo::bench::Register();
    return teplo::bench::RunAndPrintRatios(argc, argv,
                                           {{"threads2", "threads1"},
                                            {"threads3", "threads1"},
                                            {"threads4", "threads1"},
                                            {"threads8", "threads1"},
                                            {"all", "threads1"}});
}
