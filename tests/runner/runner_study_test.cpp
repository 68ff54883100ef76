// teplo-run with an exact solution and with --convergence, as whole processes under a comma and
// a point locale: the columns U and err, the study's table and nothing else on stdout, its plot
// and report, the arguments it refuses and the levels it stops at.

#include "text_lines.h"
#include "whole_process.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <charconv>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <sstream>

namespace teplo {
namespace {

using test::ProcessResult;

// Each test runs the built teplo-run once per locale, so the text sent in and the text expected
// back pass through Local wherever they hold a decimal mark. SineFile and Exact belong together:
// Exact solves the problem of SineFile and no other, so a change to one needs the same change in
// the other.
class RunnerStudy : public WholeProcess {
protected:
    // u = sin(πx) e^(−π²t) on [0, 1], both ends at 0, n = 10, Δt = 0,001 (r = 0,1).
    std::string SineFile() const
    {
        // The right end becomes kind 0 with value 0, because a sine that is 0 at x = 1 needs a
        // fixed value there and not a flux.
        const std::string sine = Replaced(Local(kDeltaTFile), "type=1\r\nQL(t)=0\r\nkL=1", "type=0\r\nnu(t)=0");
        // Local has already been applied to the whole text, so the pattern searched for has to go
        // through it as well. The longer π matters: with 3.14 the profile would not vanish at x =
        // 1 and Exact would not be its solution.
        return Replaced(sine, Local("sin(3#14*x/l)"), Local("sin(3#14159265358979*x)"));
    }
    // A whole NAME=VALUE argument for --set. The power has to bind tighter than the leading minus:
    // read as (−π)², the exponent would be positive and U would grow with t.
    std::string Exact() const { return Local("exact=sin(3#14159265358979*x)*exp(-3#14159265358979^2*t)"); }
};

// Every field, the empty ones at the end too.
std::vector<std::string> Fields(const std::string& line) { return test::Split(line + ',', ','); }

// from_chars ignores the locale and takes a point only, so a comma that got into a CSV number
// under the comma locale is caught here. The end pointer is checked too, since "0,5" would
// otherwise read as 0.
double Number(const std::string& text)
{
    double value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_TRUE(ec == std::errc() && ptr == text.data() + text.size()) << text;
    return value;
}

// Three steps give layers 0 to 3 of 11 nodes each, 44 rows under the header.
TEST_P(RunnerStudy, AnExactSolutionAddsTheColumnsUAndErr)
{
    const ProcessResult run = RunFile(SineFile(), {"--steps", "3", "--set", Exact()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = test::Split(run.out);
    EXPECT_EQ(lines.front(), "step,t,i,x,u,U,err");
    ASSERT_EQ(lines.size(), 1 + 4 * 11u);
    for (std::size_t k = 1; k < lines.size(); ++k) {
        const std::vector<std::string> f = Fields(lines[k]);
        ASSERT_EQ(f.size(), 7u) << lines[k];
        const double t = Number(f[1]), x = Number(f[3]), u = Number(f[4]), exact = Number(f[5]);
        EXPECT_NEAR(exact, std::sin(3.14159265358979 * x) * std::exp(-3.14159265358979 * 3.14159265358979 * t), 1e-14)
            << lines[k];
        // Exact equality holds because the columns are printed in a form that reads back to the
        // same double. It also fixes the sign: err is u minus U, not its absolute value.
        EXPECT_EQ(Number(f[6]), u - exact) << lines[k];
    }

    // Where U has no value its fields are empty, said once, and the run goes on.
    const ProcessResult partly = RunFile(SineFile(), {"--steps", "3", "--set", Local("exact=ln(t-0#0015)")});
    EXPECT_EQ(partly.status, 0);
    // With ln(t − 0.0015), U has no value at t = 0 and t = 0.001 and has one from t = 0.002 on.
    // Two layers fail, yet stderr holds one message, which names the first of them.
    EXPECT_EQ(partly.err, "teplo-run: U не вычисляется: Неверный аргумент функции! (слой 0; столбцы U и err этого "
                          "слоя и других, где U не вычисляется, пусты)\n");
    const std::vector<std::string> rows = test::Split(partly.out);
    EXPECT_EQ(rows[1], "0,0,0,0,0,,");
    // Row 1 + 2·11 = 23 is node 0 of layer 2, the first layer where the logarithm has a positive
    // argument.
    EXPECT_EQ(Fields(rows[1 + 2 * 11]).size(), 7u);
    EXPECT_NE(rows[1 + 2 * 11].back(), ',');  // t = 0,002: had

    // A text that does not compile rejects the entries, as any function's.
    const ProcessResult bad = RunFile(SineFile(), {"--steps", "3", "--set", "exact=sin(x"});
    EXPECT_EQ(bad.status, 6);
    EXPECT_EQ(test::Split(bad.err).front(), "ошибка: Недопустимая расстановка скобок в выражении. (поле exact)");

    // Kept in the file written, which opens with it.
    const std::string saved = folder.File("saved.etp");
    EXPECT_EQ(RunFile(SineFile(), {"--set", Exact(), "--save-to", saved}).status, 0);
    // Zero steps print layer 0 alone, which is enough to see from the header that the exact
    // solution was read back from the file.
    const ProcessResult reopened = Run({saved, "--steps", "0"});
    EXPECT_EQ(test::Split(reopened.out).front(), "step,t,i,x,u,U,err");
}

TEST_P(RunnerStudy, TheStudyPrintsItsTableAndNothingElse)
{
    struct Case {
        std::vector<std::string> args;
        std::vector<long long> n, layers;
        std::optional<double> order;  // of the last level
        bool againstU = false;
    };
    const std::vector<Case> cases = {
        {{"--convergence", "3", "--until", "0,1", "--set", Exact()}, {10, 20, 40}, {100, 400, 1600}, 2, true},
        {{"--convergence", "3", "--until", "0.1"}, {10, 20}, {100, 400}, 2},  // Richardson's
        {{"--convergence", "4", "--until", "0.1", "--refine", "dt", "--set", Exact()},
         {10, 10, 10},
         {100, 200, 400},
         1},
        // Crank–Nicolson: second order in h and in Δt alike.
        {{"--convergence=3", "--until=0.1", "--refine=dt-h", "--set", Local("sigma=0#5")}, {10, 20}, {100, 200}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1]);
        const ProcessResult study = RunFile(SineFile(), c.args);
        ASSERT_EQ(study.status, 0) << study.err;
        EXPECT_EQ(study.err, "");
        const std::vector<std::string> lines = test::Split(study.out);
        // What it was computed from, then the header, Richardson's estimates named as such.
        const bool exact = c.againstU;
        EXPECT_TRUE(lines.front().starts_with("# Вычислено для: σ = ")) << lines.front();
        EXPECT_TRUE(lines.front().ends_with(exact ? "отклонение от точного решения U(x,t)"
                                                  : "оценка Ричардсона по соседним уровням"))
            << lines.front();
        EXPECT_EQ(lines[1], exact ? "level,n,h,dt,layers,err_max,err_l2,ratio,order"
                                  : "level,n,h,dt,layers,est_err_max,est_err_l2,ratio,order");
        ASSERT_EQ(lines.size(), c.n.size() + 2);
        for (std::size_t k = 0; k < c.n.size(); ++k) {
            const std::vector<std::string> f = Fields(lines[k + 2]);
            ASSERT_EQ(f.size(), 9u);
            EXPECT_EQ(f[0], std::to_string(k + 1));
            EXPECT_EQ(f[1], std::to_string(c.n[k]));
            EXPECT_EQ(Number(f[2]), 1.0 / static_cast<double>(c.n[k]));
            EXPECT_EQ(Number(f[3]), 0.1 / static_cast<double>(c.layers[k]));  // every level ends at T*
            EXPECT_EQ(f[4], std::to_string(c.layers[k]));
            EXPECT_GT(Number(f[5]), Number(f[6]));
            if (k == 0) {
                EXPECT_EQ(f[7], "");
                EXPECT_EQ(f[8], "");
            } else {
                EXPECT_EQ(Number(f[8]), std::log2(Number(f[7])));
            }
        }
        if (c.order) {
            EXPECT_NEAR(Number(Fields(lines.back())[8]), *c.order, 0.1);
        }
    }
}

TEST_P(RunnerStudy, RefusesWhatDoesNotGoWithItAndNamesTheLevelItStopsAt)
{
    const std::vector<std::pair<std::vector<std::string>, std::string>> refused = {
        {{"--convergence", "2"}, "--convergence: нужно целое число от 3 до 6, задано 2"},
        {{"--convergence", "7"}, "--convergence: нужно целое число от 3 до 6, задано 7"},
        {{"--convergence", "4", "--refine", "h"}, "--refine: нужно r, dt-h или dt, задано h"},
        {{"--refine", "dt"}, "--refine задаётся только вместе с --convergence"},
        {{"--convergence", "4", "--until", "0"}, "--until: для --convergence нужно время T* больше 0"},
        {{"--convergence", "3", "--unstable"},
         "--unstable не задаётся вместе с --convergence: исследование считает только уровни с r < r*, "
         "неустойчивый уровень порядка не даёт"},
        {{"--convergence", "3", "--keep-going"},
         "--keep-going не задаётся вместе с --convergence: исследование считает только принятые записи "
         "эксперимента"},
        // Below σ = ½ the orders of «Δt ∝ h» tell nothing; a T* of more layers than are counted.
        {{"--convergence", "4", "--refine", "dt-h", "--set", Local("sigma=0#25")},
         Local("--refine dt-h: «Δt ∝ h» имеет смысл только для схем с σ ≥ 0#5, а σ = 0#25: ниже погрешность "
               "схемы по h и по Δt меняет знак при удвоении r, и порядки ничего не говорят.")},
        {{"--convergence", "3", "--until", "1e300"},
         Local("--until: При T* = 1E300 и Δt = 0#001 первый уровень занял бы больше 2147483647 слоёв: столько не "
               "сосчитать. Уменьшите T*, пожалуйста.")},
    };
    for (const std::string option : {"--steps", "--every", "--map"}) {
        const std::string value = option == "--map" ? "map.png" : "2";
        const ProcessResult result = RunFile(SineFile(), {"--convergence", "3", option, value});
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(test::Split(result.err).front(),
                  "teplo-run: " + option +
                      " не задаётся вместе с --convergence: исследование печатает таблицу "
                      "уровней, а не слои");
    }
    for (const auto& [args, error] : refused) {
        const ProcessResult result = RunFile(SineFile(), args);
        EXPECT_EQ(result.status, 2) << error;
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(test::Split(result.err).front(), "teplo-run: " + error);
    }

    // r = 0,6 kept on every level of «r постоянно»: the first is refused before anything is computed.
    const ProcessResult unstable =
        RunFile(SineFile(), {"--convergence", "4", "--until", "0.12", "--set", Local("dt=0#006")});
    EXPECT_EQ(unstable.status, 3);
    EXPECT_EQ(unstable.out, "");
    EXPECT_TRUE(unstable.err.ends_with(Local("(уровень 1 из 4: n = 10, Δt = 0#006, r = 0#6)\n"))) << unstable.err;

    const ProcessResult code =
        RunFile(Replaced(SineFile(), "mu(t)=0", Local("mu(t)=ln(0#05-t)")), {"--convergence", "3", "--until", "0.1"});
    EXPECT_EQ(code.status, 4);
    EXPECT_EQ(code.out, "");
    EXPECT_EQ(code.err, Local("ошибка: Неверный аргумент функции! (уровень 1 из 3: n = 10, Δt = 0#001, слой 50)\n"));

    const ProcessResult rejected = RunFile(SineFile(), {"--convergence", "3", "--set", "aa=x"});
    EXPECT_EQ(rejected.status, 6);
    EXPECT_EQ(rejected.out, "");
}

TEST_P(RunnerStudy, DrawsItsPlotAndPutsTableAndPlotInTheReport)
{
    const std::string plot = folder.File("сходимость.png"), report = folder.File("сходимость.pdf");
    const ProcessResult study = RunFile(
        SineFile(), {"--convergence", "3", "--until", "0.1", "--plot", plot, "--report", report, "--set", Exact()});
    ASSERT_EQ(study.status, 0) << study.err;
    EXPECT_EQ(test::Split(study.out).size(), 5u);
    EXPECT_TRUE(test::ReadFileBytes(plot).starts_with("\x89PNG"));
    EXPECT_TRUE(test::ReadFileBytes(report).starts_with("%PDF-"));

    // A study that stops writes neither.
    const std::string unwritten = folder.File("нет.png");
    const ProcessResult stopped =
        RunFile(SineFile(), {"--convergence", "4", "--until", "0.12", "--set", Local("dt=0#006"), "--plot", unwritten});
    EXPECT_EQ(stopped.status, 3);
    EXPECT_TRUE(stopped.err.ends_with("teplo-run: исследование не завершено, картинка и отчёт не записаны\n"));
    EXPECT_FALSE(std::filesystem::exists(unwritten));
}

// A U without a value at x = 0 alone: the layers' U and err are empty there only, and the study
// measures over the other nodes, saying how many it left out.
TEST_P(RunnerStudy, AUThatFailsAtSomeNodesLeavesOnlyThemOut)
{
    const std::string exact = Local("exact=sin(3#14159265358979*x)*exp(-3#14159265358979^2*t)*x/x");
    const ProcessResult run = RunFile(SineFile(), {"--steps", "2", "--set", exact});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "teplo-run: U не вычисляется: Ошибка: деление на ноль! (слой 0, узлов без значения U: 1 из 11; "
                       "поля U и err этих узлов и других, где U не вычисляется, пусты)\n");
    const std::vector<std::string> lines = test::Split(run.out);
    ASSERT_EQ(lines.size(), 1 + 3 * 11u);
    for (std::size_t k = 1; k < lines.size(); ++k) {
        const std::vector<std::string> f = Fields(lines[k]);
        ASSERT_EQ(f.size(), 7u) << lines[k];
        EXPECT_EQ(f[5].empty(), f[2] == "0") << lines[k];
        EXPECT_EQ(f[6].empty(), f[2] == "0") << lines[k];
    }

    const ProcessResult study = RunFile(SineFile(), {"--convergence", "3", "--until", "0.1", "--set", exact});
    ASSERT_EQ(study.status, 0) << study.err;
    const std::vector<std::string> table = test::Split(study.out);
    ASSERT_EQ(table.size(), 5u);
    EXPECT_TRUE(table[0].ends_with("; узлов, где U не вычисляется и которые не учтены, по уровням: 1, 1, 1"))
        << table[0];
    EXPECT_NEAR(Number(Fields(table.back())[8]), 2, 0.1);
}

// U = x is exact for the scheme, and on grids of powers of 2 without a rounding: every level's
// error is 0, which the plot says instead of «Нет уровней.».
TEST_P(RunnerStudy, APlotOfErrorsAllZeroSaysSo)
{
    const std::string line =
        Replaced(Replaced(SineFile(), "nu(t)=0", "nu(t)=1"), Local("sin(3#14159265358979*x)"), "x");
    const std::string plot = folder.File("нули.svg");
    const ProcessResult study = RunFile(line, {"--convergence", "4", "--until", "0.0625", "--set", "exact=x", "--set",
                                               "n=8", "--set", Local("dt=0#0009765625"), "--plot", plot});
    ASSERT_EQ(study.status, 0) << study.err;
    const std::vector<std::string> rows = test::Split(study.out);
    ASSERT_EQ(rows.size(), 6u);
    for (std::size_t k = 2; k < rows.size(); ++k)
        EXPECT_EQ(Number(Fields(rows[k])[5]), 0) << rows[k];
    const std::string svg = test::ReadFileBytes(plot);
    EXPECT_NE(svg.find("Погрешность каждого уровня равна 0"), std::string::npos);
    EXPECT_EQ(svg.find("Нет уровней."), std::string::npos);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSpaceReserved = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSpaceReserved = true;
#else
constexpr bool kAddressSpaceReserved = false;
#endif
#else
constexpr bool kAddressSpaceReserved = false;
#endif

// A study of some 40 GB is refused for its memory before its first layer, with a status of its
// own; under a limit of 6 GB, where each level alone would fit but not all of them together, the
// same. (The sanitizer's shadow memory rules the limit out; the refusal comes first all the same.)
TEST_P(RunnerStudy, AStudyBeyondTheMemoryIsRefusedBeforeItsFirstLayer)
{
    const std::string file = folder.File("большое.etp");
    test::WriteFileBytes(file, SineFile());
    const test::Launch launch{.cpuSeconds = 60, .addressBytes = kAddressSpaceReserved ? 0 : 6ull << 30};
    const ProcessResult study =
        Run({file, "--convergence", "6", "--set", "n=30000000", "--set", Local("sigma=1")}, {}, TEPLO_RUN, launch);
    EXPECT_EQ(study.status, 8);
    EXPECT_EQ(study.out, "");
    EXPECT_TRUE(study.err.starts_with("Ошибка: Недостаточно памяти для исследования сходимости: нужно ")) << study.err;
    EXPECT_TRUE(study.err.ends_with("(самый мелкий уровень: n = 960000000)\n")) << study.err;
}

// The processor time a process has taken, its threads' included, in clock ticks.
long ProcessorTicks(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::size_t name = stat.rfind(')');  // the fields after the name, the state the third
    if (name == std::string::npos)
        return 0;
    std::istringstream fields(stat.substr(name + 1));
    std::string field;
    long ticks = 0;
    for (int k = 3; k <= 15 && fields >> field; ++k)
        if (k >= 14)  // utime, stime
            ticks += std::stol(field);
    return ticks;
}

// A study of hours, stopped once it has computed for a quarter of a second: the usual line, with
// the level it stopped in, then neither its table nor its pictures.
TEST_P(RunnerStudy, ASignalStopsTheStudyAsItStopsARun)
{
    const std::string file = folder.File("долгое.etp");
    test::WriteFileBytes(file, SineFile());
    const std::string plot = folder.File("сходимость.png"), report = folder.File("сходимость.pdf");
    const struct {
        int signal;
        std::vector<std::string> outputs;
    } cases[] = {{SIGTERM, {"--plot", plot, "--report", report}}, {SIGINT, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signal);
        std::vector<std::string> args = {file,    "--convergence",      "6", "--until", "0.01", "--set", "n=500",
                                         "--set", Local("dt=0#0000001")};
        args.insert(args.end(), c.outputs.begin(), c.outputs.end());
        test::Process study(TEPLO_RUN, args, Environment(), folder, {.cpuSeconds = 60});
        ASSERT_TRUE(study.Started());
        const long started = sysconf(_SC_CLK_TCK) / 4;
        for (int polls = 0; ProcessorTicks(study.Id()) < started && polls < 4000; ++polls)
            usleep(5000);
        ASSERT_GE(ProcessorTicks(study.Id()), started);
        study.Signal(c.signal);
        const ProcessResult stopped = study.Wait();

        EXPECT_EQ(stopped.status, 128 + c.signal);
        EXPECT_EQ(stopped.out, "");
        const std::vector<std::string> lines = test::Split(stopped.err);
        ASSERT_EQ(lines.size(), c.outputs.empty() ? 1u : 2u) << stopped.err;
        const std::string name = c.signal == SIGINT ? "SIGINT" : "SIGTERM";
        std::smatch level;
        ASSERT_TRUE(
            std::regex_match(lines[0], level,
                             std::regex("teplo-run: вычисление прервано сигналом " + name +
                                        " после слоя ([0-9]+) \\(уровень ([1-6]) из 6: n = ([0-9]+), Δt = .+\\)")))
            << lines[0];
        const int k = std::stoi(level[2]);
        EXPECT_EQ(std::stoll(level[3]), 500ll << (k - 1));
        EXPECT_LE(std::stoll(level[1]), 100000ll << (2 * (k - 1)));  // within the level's m
        if (!c.outputs.empty()) {
            EXPECT_EQ(lines[1], "teplo-run: исследование не завершено, картинка и отчёт не записаны");
        }
    }
    EXPECT_FALSE(std::filesystem::exists(plot));
    EXPECT_FALSE(std::filesystem::exists(report));
}

// The locale's name becomes the end of each test's name, so it may hold only letters, digits and
// underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Locales, RunnerStudy, ::testing::Values(kLocales[0], kLocales[2]),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace teplo
