// RoundTo15 over a column of 256 operands: the scalar road (TryRoundTo15Fast value by
// value) against the four-lane avx2 road and the eight-lane avx512 one, on the operands
// the speed case rounds (0,5*sin(x)*exp(-t) at the nodes of n = 20000), on random
// 15-digit decimals, and on the speed case's operands late in a run (t = 30), below the
// vector roads' decades; RoundTo15 itself, through the text, on those last.

#include "engine/compiled_rounding.h"
#include "engine/compiled_rounding_column.h"
#include "engine/numbers.h"

#include "ratio_reporter.h"

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace teplo::bench {
namespace {

constexpr std::size_t kColumn = 256;

std::vector<double> SpeedCaseOperands()
{
    std::vector<double> v;
    for (std::size_t i = 1; i <= kColumn * 78; ++i)
        v.push_back(0.5 * std::sin(static_cast<double>(i) * 0.0005) * std::exp(-1e-7));
    return v;
}

std::vector<double> LateOperands()
{
    std::vector<double> v;
    for (std::size_t i = 1; i <= kColumn * 78; ++i)
        v.push_back(0.5 * std::sin(static_cast<double>(i) * 0.0005) * std::exp(-30.0));
    return v;
}

std::vector<double> RandomDecimals()
{
    std::mt19937_64 gen(1);
    std::vector<double> v;
    for (std::size_t i = 0; i < kColumn * 78; ++i)
        v.push_back(static_cast<double>(gen() % 900000000000000 + 100000000000000) * 1e-15 *
                    std::pow(10.0, static_cast<int>(gen() % 10) - 5));
    return v;
}

using Road = std::size_t (*)(const double*, double*, std::size_t, std::uint32_t*, int&);

void Round(benchmark::State& state, const std::vector<double>& values, Road road)
{
    std::vector<double> out(kColumn);
    std::vector<std::uint32_t> left(kColumn);
    std::size_t from = 0;
    int decade = 0;  // carried, as the compiled evaluation carries it
    for (auto _ : state) {
        benchmark::DoNotOptimize(road(values.data() + from, out.data(), kColumn, left.data(), decade));
        benchmark::ClobberMemory();
        from = from + kColumn < values.size() ? from + kColumn : 0;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kColumn));
}

// Every value through its text.
std::size_t Text(const double* in, double* out, std::size_t count, std::uint32_t*, int&)
{
    for (std::size_t i = 0; i < count; ++i)
        out[i] = RoundTo15(in[i]);
    return 0;
}

void Register()
{
    static const std::vector<double> speed = SpeedCaseOperands(), random = RandomDecimals(), late = LateOperands();
    for (const auto& [name, values] :
         {std::pair{"speedcase", &speed}, std::pair{"random", &random}, std::pair{"late", &late}}) {
        const auto add = [&](const char* road, Road f) {
            benchmark::RegisterBenchmark((std::string("RoundColumn/") + road + "/" + name).c_str(), Round, *values, f);
        };
        for (const CpuRoad road : kCpuRoads)
            if (HasRoad(road))
                add(RoadName(road), kRoundTo15ColumnRoads.On(road));
        if (values == &late)
            add("text", &Text);
    }
}

}  // namespace
}  // namespace teplo::bench

int main(int argc, char** argv)
{
    teplo::bench::Register();
    return teplo::bench::RunAndPrintRatios(
        argc, argv, {{"avx2", "scalar"}, {"avx512", "scalar"}, {"avx512", "avx2"}, {"scalar", "text"}});
}
