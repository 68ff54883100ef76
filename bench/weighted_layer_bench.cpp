// One time step (NextLayer) of the speed case, f(x,t) = c*sin(x)*exp(-t)+x^2/l with
// u(x,0) = f2(x/l*2-1), c = 0,5, r = 0.4, for the explicit scheme (σ = 0) and the weighted
// scheme of Crank-Nicolson (σ = 0,5) and the implicit one (σ = 1), on one thread each, side by
// side in one run: what the sweep costs a layer over the explicit step.

#include "engine/numbers.h"
#include "engine/param_table.h"
#include "experiment/experiment.h"

#include "ratio_reporter.h"

#include <string>
#include <utility>

namespace teplo::bench {
namespace {

void Step(benchmark::State& state, int n, double sigma)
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
    model.SetLayerThreads(1, 0);
    if (!model.SetSigma(sigma)) {
        state.SkipWithError("the weight was refused");
        return;
    }
    int code = 0;
    model.InitLayers(code);
    for (auto _ : state) {
        model.NextLayer(code);
        if (code != 0) {
            state.SkipWithError("the step reported a code");
            break;
        }
    }
}

void Register()
{
    const std::pair<const char*, double> variants[] = {{"explicit", 0}, {"cn", 0.5}, {"implicit", 1}};
    for (int n : {2000, 20000, 200000})
        for (const auto& [name, sigma] : variants)
            benchmark::RegisterBenchmark(("Layer/" + std::string(name) + "/n" + std::to_string(n)).c_str(), Step, n,
                                         sigma)
                ->Unit(benchmark::kMicrosecond);
}

}  // namespace
}  // namespace teplo::bench

int main(int argc, char** argv)
{
    teplo::bench::Register();
    return teplo::bench::RunAndPrintRatios(argc, argv, {{"cn", "explicit"}, {"implicit", "explicit"}});
}
