// One time step (NextLayer) of the speed case, f(x,t) = c*sin(x)*exp(-t)+x^2/l with
// u(x,0) = f2(x/l*2-1), c = 0,5, r = 0.4, on one thread and with the interior split
// among 2, 4 and all the usable threads ("all", counter threads), from n = 2000 to
// 1000000: where splitting starts to pay is the threshold kThreadedLayerNodes.

#include "engine/numbers.h"
#include "engine/param_table.h"
#include "experiment/experiment.h"
#include "experiment/layer_threads.h"

#include "ratio_reporter.h"

#include <string>
#include <utility>

namespace teplo::bench {
namespace {

void Step(benchmark::State& state, int n, int threads)
{
    SetDecimalSeparator(',');
    PlainParamTable table;
    InitParamTable(table);
    TExperiment model(table);
    model.SetN(n);
    model.SetDt(0.4 * model.h() * model.h() / model.aa());
    model.SetFuncF("c*sin(x)*exp(-t)+x^2/l");
    model.SetFuncFi("f2(x/l*2-1)");
    table.SetCell(ParamColumn(table, "c"), 1, "0,5");
    model.SetLayerThreads(threads, 0);
    int code = 0;
    model.InitLayers(code);
    for (auto _ : state) {
        model.NextLayer(code);
        if (code != 0) {
            state.SkipWithError("the step reported a code");
            break;
        }
    }
    state.counters["threads"] = threads;
}

void Register()
{
    const int usable = UsableLayerThreads();
    for (int n : {2000, 5000, 10000, 20000, 30000, 50000, 100000, 1000000}) {
        const std::pair<const char*, int> variants[] = {{"threads1", 1}, {"threads2", 2}, {"threads4", 4}, {"all", usable}};
        for (const auto& [name, threads] : variants)
            if (threads <= usable)
                benchmark::RegisterBenchmark(("Layer/" + std::string(name) + "/n" + std::to_string(n)).c_str(), Step,
                                             n, threads)
                    ->Unit(benchmark::kMicrosecond);
    }
}

} // namespace
} // namespace teplo::bench

int main(int argc, char** argv)
{
    teplo::bench::Register();
    return teplo::bench::RunAndPrintRatios(argc, argv,
                                           {{"threads2", "threads1"}, {"threads4", "threads1"}, {"all", "threads1"}});
}
