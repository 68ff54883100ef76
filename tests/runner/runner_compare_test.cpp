// teplo-run --compare as a whole process under a comma and a point locale: the columns of the
// weights compared, named as typed, each the u of its weight run alone; the arguments refused;
// an unstable weight refused, or run under --unstable until its own guard.

#include "text_lines.h"
#include "whole_process.h"

#include <gtest/gtest.h>

#include <charconv>

namespace teplo {
namespace {

using test::ProcessResult;

class RunnerCompare : public WholeProcess {
protected:
    // u = sin(πx) e^(−π²t) on [0, 1], both ends at 0, n = 10, Δt = 0,001 (r = 0,1).
    std::string SineFile() const
    {
        const std::string sine = Replaced(Local(kDeltaTFile), "type=1\r\nQL(t)=0\r\nkL=1", "type=0\r\nnu(t)=0");
        return Replaced(sine, Local("sin(3#14*x/l)"), Local("sin(3#14159265358979*x)"));
    }
    std::string Exact() const { return Local("exact=sin(3#14159265358979*x)*exp(-3#14159265358979^2*t)"); }

    // The column of that name, a field per row.
    static std::vector<std::string> Column(const std::string& csv, const std::string& name)
    {
        const std::vector<std::string> lines = test::Split(csv);
        const std::vector<std::string> header = test::Split(lines.at(0), ',');
        const auto at = std::find(header.begin(), header.end(), name);
        EXPECT_NE(at, header.end()) << name << " in " << lines.at(0);
        std::vector<std::string> column;
        if (at == header.end())
            return column;
        for (std::size_t k = 1; k < lines.size(); ++k)
            column.push_back(test::Split(lines[k] + ',', ',').at(static_cast<std::size_t>(at - header.begin())));
        return column;
    }

    static double Read(const std::string& text)
    {
        double value = 0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        return value;
    }
};

TEST_P(RunnerCompare, AColumnPerWeightNamedAsTypedEachTheRunOfItsWeightAlone)
{
    struct Case {
        std::vector<std::string> args;
        const char* header;
    };
    const Case cases[] = {
        {{"--compare", "0,5", "--compare=1"}, "step,t,i,x,u,u@0.5,u@1"},
        {{"--compare", "1.0"}, "step,t,i,x,u,u@1.0"},
        {{"--compare", "0.50", "--compare", "0", "--set", Local("sigma=1")}, "step,t,i,x,u,u@0.50,u@0"},
        {{"--compare", "0,5", "--compare", "1", "--set", Exact()}, "step,t,i,x,u,U,err,u@0.5,err@0.5,u@1,err@1"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"--steps", "20"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProcessResult compared = RunFile(SineFile(), args);
        ASSERT_EQ(compared.status, 0) << compared.err;
        EXPECT_EQ(compared.err, "");
        EXPECT_EQ(test::Split(compared.out).at(0), c.header);

        const bool exact = std::string(c.header).find(",U,") != std::string::npos;
        const std::vector<std::string> header = test::Split(c.header, ',');
        for (const std::string& name : header) {
            if (name.rfind("u@", 0) != 0)
                continue;
            std::string sigma = name.substr(2);
            std::replace(sigma.begin(), sigma.end(), '.', Separator());
            std::vector<std::string> alone{"--steps", "20", "--set", "sigma=" + sigma};
            if (exact)
                alone.insert(alone.end(), {"--set", Exact()});
            const ProcessResult own = RunFile(SineFile(), alone);
            ASSERT_EQ(own.status, 0) << own.err;
            EXPECT_EQ(Column(compared.out, name), Column(own.out, "u")) << name;
            if (!exact)
                continue;
            const std::vector<std::string> u = Column(compared.out, name), U = Column(compared.out, "U"),
                                           err = Column(compared.out, "err@" + name.substr(2));
            ASSERT_EQ(err.size(), u.size());
            for (std::size_t k = 0; k < u.size(); ++k)
                EXPECT_EQ(Read(err[k]), Read(u[k]) - Read(U[k])) << name << " row " << k;
        }
        // The experiment's own columns are those of a run without --compare.
        std::vector<std::string> without{"--steps", "20"};
        for (std::size_t k = 0; k + 1 < c.args.size(); ++k)
            if (c.args[k] == "--set")
                without.insert(without.end(), {"--set", c.args[k + 1]});
        const ProcessResult plain = RunFile(SineFile(), without);
        EXPECT_EQ(Column(compared.out, "u"), Column(plain.out, "u"));
    }
}

TEST_P(RunnerCompare, WhereItMakesNoSenseItIsRefusedByName)
{
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    const Case cases[] = {
        {{"--compare", "2"}, "--compare: нужно число от 0 до 1 (с точкой или запятой), задано 2"},
        {{"--compare", "-0.1"}, "--compare: нужно число от 0 до 1 (с точкой или запятой), задано -0.1"},
        {{"--compare", "x"}, "--compare: нужно число от 0 до 1 (с точкой или запятой), задано x"},
        {{"--compare", "0", "--compare", "0.5", "--compare", "1"}, "--compare: задаётся не больше двух раз"},
        {{"--compare", "1", "--compare", "1,0"}, "--compare: вес 1,0 задан дважды (1)"},
        {{"--compare", "1", "--convergence", "3"},
         "--compare не задаётся вместе с --convergence: исследование сравнивает сетки одной схемы, а не схемы"},
    };
    for (const Case& c : cases) {
        const ProcessResult refused = RunFile(SineFile(), c.args);
        EXPECT_EQ(refused.status, 2) << c.error;
        EXPECT_EQ(refused.out, "");
        EXPECT_EQ(test::Split(refused.err).at(0), std::string("teplo-run: ") + c.error);
    }
    // Kept going with entries rejected, the models would not be the experiment's.
    const ProcessResult rejected =
        RunFile(SineFile(), {"--steps", "2", "--keep-going", "--set", "aa=x", "--compare", "1"});
    EXPECT_EQ(rejected.status, 6);
    EXPECT_EQ(rejected.out, "");
    EXPECT_EQ(test::Split(rejected.err).back(),
              "teplo-run: --compare: записи эксперимента отклонены, схемы не сравниваются");
}

// r = 0,6: the explicit scheme compared beside the implicit one.
TEST_P(RunnerCompare, AnUnstableWeightIsRefusedOrRunUnderItsOwnGuard)
{
    const std::vector<std::string> unstable{"--set", Local("dt=0#006"), "--set", "sigma=1", "--compare", "0"};
    std::vector<std::string> args{"--steps", "5000"};
    args.insert(args.end(), unstable.begin(), unstable.end());
    const ProcessResult refused = RunFile(SineFile(), args);
    EXPECT_EQ(refused.status, 3);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, Local("Ошибка: Схема для сравнения явная (σ = 0) неустойчива при r = 0#6: она устойчива при "
                                 "r < 0#5. Уберите её из сравнения, измените параметры расчета или разрешите "
                                 "неустойчивый расчёт. (--compare 0)\n"));

    args.push_back("--unstable");
    const ProcessResult guarded = RunFile(SineFile(), args);
    EXPECT_EQ(guarded.status, 7);
    EXPECT_EQ(guarded.err,
              Local("предупреждение: Решение по схеме явная (σ = 0) неограниченно растёт: схема неустойчива при "
                    "r = 0#6\n"));
    // The implicit scheme itself stays bounded, and the explicit one alone grows past its guard
    // at the same layer.
    const std::vector<std::string> lines = test::Split(guarded.out);
    const std::string last = test::Split(lines.back(), ',').at(0);
    const ProcessResult alone = RunFile(SineFile(), {"--steps", "5000", "--set", Local("dt=0#006"), "--unstable"});
    EXPECT_EQ(alone.status, 7);
    EXPECT_EQ(test::Split(test::Split(alone.out).back(), ',').at(0), last);
    EXPECT_EQ(Column(guarded.out, "u@0"), Column(alone.out, "u"));
    for (const std::string& u : Column(guarded.out, "u"))
        EXPECT_LE(std::abs(Read(u)), 1.0) << u;
}

INSTANTIATE_TEST_SUITE_P(Locales, RunnerCompare, ::testing::Values(kLocales[0], kLocales[2]),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace teplo
