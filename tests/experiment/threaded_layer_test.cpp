// The interior of a layer split among threads against one thread: a code, a failure in
// f or a failure of the scheme's own arithmetic at each node next to a boundary
// between the threads' runs must give the same layers, codes and failures.

#include "engine/numbers.h"
#include "engine/param_table.h"
#include "experiment/experiment.h"
#include "experiment/layer_threads.h"

#ifdef _OPENMP
#include <omp.h>
#endif

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace teplo {
namespace {

constexpr std::int32_t kN = 61;  // 60 interior nodes, h = 1

struct Steps {
    std::vector<int> codes;
    std::vector<std::uint64_t> layers;
    bool operator==(const Steps&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Steps& r) { return os << testing::PrintToString(r.codes); }

// Four layers of the problem with u(x,0) = fi and the source f, interior on `threads`,
// h = 1.
Steps Layers(const std::string& fi, const std::string& f, int threads, bool textual = false, std::int32_t n = kN)
{
    PlainParamTable table;
    InitParamTable(table);
    TExperiment model(table);
    model.SetTextualEvaluation(textual);
    model.SetLayerThreads(threads, 0);
    model.SetN(n);
    model.SetL(n);
    model.SetAa(0.25);
    model.SetB(0);
    model.SetDt(1);
    EXPECT_EQ(model.SetFuncFi(fi), "");
    EXPECT_EQ(model.SetFuncF(f), "");
    EXPECT_EQ(model.SetFuncMu("0"), "");
    EXPECT_EQ(model.SetFuncNu("0"), "");
    Steps run;
    int code = 0;
    model.InitLayers(code);
    run.codes.push_back(code);
    for (int s = 0; s < 4; ++s) {
        model.NextLayer(code);
        run.codes.push_back(code);
        for (std::int32_t i = 0; i < model.GetCount(); ++i) {
            run.layers.push_back(std::bit_cast<std::uint64_t>(model.GetPrev(i)));
            run.layers.push_back(std::bit_cast<std::uint64_t>(model.GetCur(i)));
        }
    }
    return run;
}

TEST(ThreadedLayer, GivesWhatOneThreadGivesAtEveryBoundaryBetweenRuns)
{
    SetDecimalSeparator(',');
    int failures = 0, codes = 0;
    for (int threads : {2, 3, 4, 7}) {
        // The first and last node of every run of nodes, as the threads split 1 .. 60.
        std::set<int> nodes = {1, kN - 1};
        for (int c = 1; c < threads; ++c) {
            const int first = 1 + (kN - 1) * c / threads;
            nodes.insert({first - 1, first});
        }
        for (int b : nodes) {
            const std::string at = std::to_string(b);
            const std::string before = std::to_string(b - 1);
            const std::vector<std::pair<std::string, std::string>> problems = {
                {"x/l", "1/(x-" + at + ")"},                                   // code 1 at b
                {"x/l", "sqrt(" + at + "-x)+1/(x-" + before + ")*t"},          // 1 at b - 1, 2 after b
                {"x/l", "exp(1000*(x-" + before + "))"},                       // f fails at b
                {"x/l", "exp(1000*(x-" + before + "))+1/(x-" + before + ")"},  // a code before a failure
                {"10^308*f1(x-" + at + ")", "0"},                              // the scheme fails at b
                {"10^308*f1(x-" + at + ")", "1/(x-" + before + ")+x*t"},
            };
            for (const auto& [fi, f] : problems) {
                const Steps one = Layers(fi, f, 1);
                EXPECT_EQ(Layers(fi, f, threads), one) << threads << " threads, u(x,0) = " << fi << ", f = " << f;
                failures += one.codes[1] == 1 && f.find("exp") != std::string::npos;
                codes += one.codes[1] != 0;
            }
        }
    }
    EXPECT_GT(failures, 20);
    EXPECT_GT(codes, 80);
}

TEST(ThreadedLayer, GivesWhatTheTextualRoadGives)
{
    SetDecimalSeparator(',');
    for (const char* f : {"c*sin(x)*exp(-t)+x^2/l", "exp(1000*(x-30))", "1/(x-45)+sqrt(20-x)"})
        EXPECT_EQ(Layers("f2(x/l*2-1)", f, 4), Layers("f2(x/l*2-1)", f, 1, true)) << f;
}

TEST(ThreadedLayer, LargeLayersGiveWhatOneThreadGives)
{
    SetDecimalSeparator(',');
    constexpr std::int32_t n = 50000;
    for (const char* f : {"sin(x/1000)*exp(-t)+x^2/l", "exp(1000*(x-40000))"})
        EXPECT_EQ(Layers("f2(x/l*2-1)", f, 3, false, n), Layers("f2(x/l*2-1)", f, 1, false, n)) << f;
}

// Whether the process was started with the variable set: /proc/self/environ keeps the
// environment as it was given, whatever the program set since.
bool StartedWith(const std::string& name)
{
    std::ifstream environ("/proc/self/environ", std::ios::binary);
    for (std::string entry; std::getline(environ, entry, '\0');)
        if (entry.rfind(name + "=", 0) == 0)
            return true;
    return false;
}

TEST(ThreadedLayer, IdleThreadsSpinBrieflyThenSleep)
{
#if defined(_OPENMP) && !defined(__clang__)
    // The program asks for the passive policy and a short spin before GCC's runtime
    // reads them, unless the environment chose them (then those stand).
    for (const char* name : {"OMP_WAIT_POLICY", "GOMP_SPINCOUNT"})
        if (StartedWith(name))
            GTEST_SKIP() << name << " set from outside";
    testing::internal::CaptureStderr();
    omp_display_env(1);
    const std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_NE(shown.find("OMP_WAIT_POLICY = 'PASSIVE'"), std::string::npos) << shown;
    EXPECT_NE(shown.find("GOMP_SPINCOUNT = '1000'"), std::string::npos) << shown;
#else
    GTEST_SKIP() << "not GCC's OpenMP runtime";
#endif
}

}  // namespace
}  // namespace teplo
