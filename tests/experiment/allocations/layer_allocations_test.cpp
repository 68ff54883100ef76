// Once a model has stepped a few layers, the next ones allocate nothing: every call of
// the program's operator new is counted.

#include "engine/numbers.h"
#include "engine/param_table.h"
#include "experiment/experiment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>

namespace {

// The replaced operator new below raises this count, and the test compares it before and after a
// run of steps. It is atomic because one case splits its layers among three threads, which may
// allocate at once.
std::atomic<long> g_allocations{0};

}  // namespace

// The standard array and nothrow forms of new forward here by default, so they are counted too; a
// direct malloc is not.
void* operator new(std::size_t size)
{
    ++g_allocations;
    // malloc(0) may return null, which would be mistaken for exhausted memory, so an empty request
    // asks for one byte.
    if (void* p = std::malloc(size != 0 ? size : 1))
        return p;
    throw std::bad_alloc();
}

// The memory comes from malloc above, so both forms of delete must hand it to free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace teplo {
namespace {

struct StepCase {
    const char* name;
    std::function<void(TExperiment&, ParamTable&)> setUp;
};

TEST(LayerAllocations, SteppingALayerAllocatesNothing)
{
    SetDecimalSeparator(',');
    const auto speedCase = [](int n) {
        return [n](TExperiment& e, ParamTable& table) {
            e.SetN(n);
            e.SetDt(0.4 * e.h() * e.h());
            ASSERT_EQ(e.SetFuncF("c*sin(x)*exp(-t)+x^2/l"), "");
            ASSERT_EQ(e.SetFuncFi("f2(x/l*2-1)"), "");
            table.SetCell(ParamColumn(table, "c"), 1, "0,5");
        };
    };
    const StepCase cases[] = {
        // Where f reads t, its Real form is mostly longer than a short string holds.
        {"the default experiment", [](TExperiment&, ParamTable&) {}},
        {"the speed case", speedCase(2000)},
        {"the speed case split among three threads",
         [speedCase](TExperiment& e, ParamTable& table) {
             speedCase(4000)(e, table);
             e.SetLayerThreads(3, 0);
         }},
        {"x read beside t, fluxes at both ends",
         [](TExperiment& e, ParamTable&) {
             ASSERT_EQ(e.SetFuncF("x*t+sin(x)/(1+t)"), "");
             ASSERT_EQ(e.SetFuncQ0("t*0,5"), "");
             ASSERT_EQ(e.SetFuncQL("sin(t)"), "");
             e.SetTypeLeft(kFluxGiven);
             e.SetTypeRight(kHeatExchange);
         }},
        {"codes at some nodes", [](TExperiment& e, ParamTable&) { ASSERT_EQ(e.SetFuncF("1/(x-2)+ln(x-5)"), ""); }},
        {"the weighted scheme's plain sweep",
         [speedCase](TExperiment& e, ParamTable& table) {
             speedCase(2000)(e, table);
             ASSERT_TRUE(e.SetSigma(1));
         }},
        {"the weighted scheme's blocks on three threads",
         [speedCase](TExperiment& e, ParamTable& table) {
             speedCase(20000)(e, table);
             ASSERT_TRUE(e.SetSigma(0.5));
             e.SetLayerThreads(3, 0);
         }},
    };
    for (const StepCase& c : cases) {
        PlainParamTable table;
        InitParamTable(table);
        TExperiment model(table);
        c.setUp(model, table);
        int code = 0;
        model.InitLayers(code);
        for (int s = 0; s < 3; ++s)
            model.NextLayer(code);
        const long before = g_allocations;
        for (int s = 0; s < 50; ++s)
            model.NextLayer(code);
        EXPECT_EQ(g_allocations - before, 0) << c.name;
    }
}

}  // namespace
}  // namespace teplo
