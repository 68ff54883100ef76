// teplo-run on the weighted scheme's failures and memory, a whole process: what it says and the
// status it ends with.

#include "text_lines.h"
#include "whole_process.h"

#include <string>

namespace teplo {
namespace {

using test::Launch;
using test::ProcessResult;

// A rod of [Common] and [Calculate] as given, the ends and the scheme's weight, '#' the separator.
std::string WeightedFile(const std::string& common, const std::string& ends, const std::string& calculate,
                         const std::string& sigma = "1")
{
    return "[Common]\r\naa=1\r\n" + common + "f(x,t)=0#6\r\n[Begin]\r\nu(x,0)=x\r\n" + ends + "[Calculate]\r\n" +
           calculate + "[Scheme]\r\nsigma=" + sigma + "\r\n";
}

const std::string kTemperatureEnds =
    "[GranicaLeft]\r\ntype=0\r\nmu(t)=0#6\r\n[GranicaRight]\r\ntype=0\r\nnu(t)=0#6\r\n";

using WeightedRun = WholeProcess;

// The window's message of code 1 stays the first line; teplo-run's own line says what it was.
TEST_P(WeightedRun, ASingularSystemOrAnOverflowOfTheSweepIsNamedWithItsLayer)
{
    struct Case {
        const char* name;
        std::string file;
        std::string line;
    };
    const std::string fluxes =
        "[GranicaLeft]\r\ntype=1\r\nQ0(t)=1\r\nk0=1\r\n[GranicaRight]\r\ntype=1\r\nQL(t)=0\r\nkL=1\r\n";
    const std::string singular = ": система уравнений слоя вырождена: при прогонке ведущий элемент обратился в ноль, "
                                 "единственного решения нет";
    const Case cases[] = {
        // 1/Δt + b + 2σa²/h² = 2 - 10 + 8: the pivot of node 1 is zero.
        {"a zero pivot", WeightedFile("b=-10\r\nL=1\r\n", kTemperatureEnds, "n=2\r\ndt=0#5\r\n"),
         "teplo-run: слой 1" + singular},
        // One interval with a flux at both ends: two rows that say the same.
        {"one interval between two fluxes", WeightedFile("b=0\r\nL=1\r\n", fluxes, "n=1\r\ndt=0#1\r\n", "0#5"),
         "teplo-run: слой 1" + singular},
        // 1 + b·Δt = 0: the layers grow past the doubles.
        {"an overflow", WeightedFile("b=-1000\r\nL=10\r\n", kTemperatureEnds, "n=50\r\ndt=0#001\r\n"),
         "teplo-run: слой 77: значение не конечно (переполнение): результат операции слишком велик"},
    };
    for (const Case& c : cases) {
        const ProcessResult result = RunFile(Local(c.file), {"--steps", "200", "--every", "1000"});
        EXPECT_EQ(result.status, 4) << c.name;
        EXPECT_EQ(result.err, "ошибка: деление на ноль!\n" + c.line + "\n") << c.name;
    }
}

// u(x,0) = x on [0; 1], the left end exchanging heat (h0 = 1, Q0 = 1), the right one at ν = 3:
// the two rows give u₀ = 2, which the explicit order of the ends does not.
TEST_P(WeightedRun, OneIntervalSolvesTheRowsOfItsTwoEnds)
{
    const std::string ends = "[GranicaLeft]\r\ntype=2\r\nQ0(t)=1\r\nh0=1\r\n[GranicaRight]\r\ntype=0\r\nnu(t)=3\r\n";
    const ProcessResult result =
        RunFile(Local(WeightedFile("b=0\r\nL=1\r\n", ends, "n=1\r\ndt=0#1\r\n", "0#5")), {"--steps", "1"});
    EXPECT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> lines = test::Split(result.out);
    ASSERT_EQ(lines.size(), 5u) << result.out;
    EXPECT_EQ(lines[3], "1,0.1,0,0,2");
    EXPECT_EQ(lines[4], "1,0.1,1,1,3");
}

// The u field of each node of layer 3 of --steps 3, and of --system 3.
std::vector<std::string> Column(const std::string& csv, std::size_t column, const std::string& step = {})
{
    std::vector<std::string> values;
    const std::vector<std::string> lines = test::Split(csv);
    for (std::size_t k = 1; k < lines.size(); ++k) {
        const std::vector<std::string> cells = test::Split(lines[k], ',');
        if (step.empty() || cells.at(0) == step)
            values.push_back(cells.at(column));
    }
    return values;
}

TEST_P(WeightedRun, SystemPrintsTheRowsOfALayerWithItsValues)
{
    const std::string ends =
        "[GranicaLeft]\r\ntype=2\r\nQ0(t)=1\r\nh0=1\r\n[GranicaRight]\r\ntype=1\r\nQL(t)=t\r\nkL=1\r\n";
    for (const char* sigma : {"0#5", "1", "0"}) {
        const std::string file = Local(WeightedFile("b=0\r\nL=1\r\n", ends, "n=6\r\ndt=0#01\r\n", sigma));
        const ProcessResult system = RunFile(file, {"--system", "3"});
        ASSERT_EQ(system.status, 0) << system.err;
        EXPECT_EQ(system.err, "");
        EXPECT_EQ(test::Split(system.out).at(0), "i,lower,diag,upper,rhs,alpha,beta,u,residual");
        const ProcessResult layers = RunFile(file, {"--steps", "3"});
        EXPECT_EQ(Column(system.out, 7), Column(layers.out, 4, "3")) << sigma;
        EXPECT_EQ(Column(system.out, 0), (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6"}));
        if (std::string(sigma) == "0") {
            EXPECT_EQ(Column(system.out, 8), std::vector<std::string>(7, "0"));
        }
    }
}

TEST_P(WeightedRun, SystemIsRefusedBeyondAThousandIntervalsAndBesideTheLayersOptions)
{
    const std::string file = Local(WeightedFile("b=0\r\nL=1\r\n", kTemperatureEnds, "n=1001\r\ndt=0#01\r\n"));
    const ProcessResult large = RunFile(file, {"--system", "1"});
    EXPECT_EQ(large.status, 2);
    EXPECT_EQ(large.err, "teplo-run: --system: система слоя печатается при n не больше 1000, а n = 1001\n");
    EXPECT_EQ(large.out, "");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--system", "1", "--steps", "2"},
          std::vector<std::string>{"--system", "1", "--convergence", "3"}, std::vector<std::string>{"--system", "0"}}) {
        const ProcessResult refused = RunFile(file, args);
        EXPECT_EQ(refused.status, 2) << args[2];
        EXPECT_EQ(refused.out, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, WeightedRun, ::testing::ValuesIn(kLocales),
                         [](const ::testing::TestParamInfo<Locale>& info) { return std::string(info.param.name); });

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TEPLO_ADDRESS_SPACE_RESERVED 1
#endif

// Under an address space of 350 MB: n = 10⁷, whose two layers take 160 MB, is computed by the
// implicit scheme as by the explicit one, its sweep keeping next to nothing beside them; n = 10⁸,
// whose layers alone do not fit, is refused with a message that says memory.
using WeightedMemory = WholeProcess;

TEST_P(WeightedMemory, IsCountedWithTheSchemesArraysAndToldAsMemory)
{
#ifdef TEPLO_ADDRESS_SPACE_RESERVED
    GTEST_SKIP() << "the sanitizer's shadow memory rules out an address-space limit";
#endif
    Launch limited;
    limited.addressBytes = 350ull << 20;
    limited.outFile = "/dev/null";
    const auto run = [&](const std::string& n, const std::string& sigma) {
        const std::string path = folder.File("memory" + n + sigma + ".etp");
        test::WriteFileBytes(
            path, Local(WeightedFile("b=0\r\nL=10\r\n", kTemperatureEnds, "n=" + n + "\r\ndt=4E-15\r\n", sigma)));
        return Run({path, "--steps", "1", "--every", "2"}, {}, TEPLO_RUN, limited);
    };
    const ProcessResult explicitRun = run("10000000", "0");
    if (explicitRun.status != 0)
        GTEST_SKIP() << "the explicit run does not fit either here: " << explicitRun.err;
    const ProcessResult implicitRun = run("10000000", "1");
    EXPECT_EQ(implicitRun.status, 0);
    EXPECT_EQ(implicitRun.err, "");
    const ProcessResult refused = run("100000000", "1");
    EXPECT_EQ(refused.status, 6);
    EXPECT_EQ(test::Split(refused.err).at(0),
              "Ошибка: Недостаточно памяти для разбиения n = 100000000: слоям нужно 1,5 ГБ. (поле n)");
}

// Two large runs: one locale is enough.
INSTANTIATE_TEST_SUITE_P(Locale, WeightedMemory, ::testing::Values(kLocales[0]),
                         [](const ::testing::TestParamInfo<Locale>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace teplo
