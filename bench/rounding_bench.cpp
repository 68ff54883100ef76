// RoundTo15 over a column of 256 operands: the scalar road (TryRoundTo15Fast value by
// value) against the four-lane AVX2 road, on the operands the speed case rounds
// (0,5*sin(x)*exp(-t) at the nodes of n = 20000) and on random 15-digit decimals.

#include "engine/compiled_rounding.h"
#include "engine/compiled_rounding_column.h"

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

std::vector<double> RandomDecimals()
{
    std::mt19937_64 gen(1);
    std::vector<double> v;
    for (std::size_t i = 0; i < kColumn * 78; ++i)
        v.push_back(static_cast<double>(gen() % 900000000000000 + 100000000000000) * 1e-15 *
                    std::pow(10.0, static_cast<int>(gen() % 10) - 5));
    return v;
}

template <class Road>
void Round(benchmark::State& state, const std::vector<double>& values, Road road)
{
    std::vector<double> out(kColumn);
    std::vector<std::uint32_t> left(kColumn);
    std::size_t from = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(road(values.data() + from, out.data(), kColumn, left.data()));
        benchmark::ClobberMemory();
        from = from + kColumn < values.size() ? from + kColumn : 0;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kColumn));
}

void Register()
{
    static const std::vector<double> speed = SpeedCaseOperands(), random = RandomDecimals();
    for (const auto& [name, values] : {std::pair{"speedcase", &speed}, std::pair{"random", &random}}) {
        benchmark::RegisterBenchmark((std::string("RoundColumn/scalar/") + name).c_str(), Round<decltype(&RoundTo15ColumnScalar)>,
                                     *values, &RoundTo15ColumnScalar);
        if (HasVectorRounding())
            benchmark::RegisterBenchmark((std::string("RoundColumn/avx2/") + name).c_str(),
                                         Round<decltype(&RoundTo15ColumnVector)>, *values, &RoundTo15ColumnVector);
    }
}

} // namespace
} // namespace teplo::bench

int main(int argc, char** argv)
{
    teplo::bench::Register();
    return teplo::bench::RunAndPrintRatios(argc, argv, {{"avx2", "scalar"}});
}
