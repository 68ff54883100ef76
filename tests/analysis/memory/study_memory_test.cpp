// A study holds one level at a time: the most bytes its operator new holds at once, over what was
// held before, is what the study's memory check counts for it, whatever the levels below it took.

#include "analysis/study_memory.h"
#include "study_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Each block carries its size before it, so that delete knows what it gives back.
constexpr std::size_t kHeader = alignof(std::max_align_t);
std::atomic<std::size_t> g_held{0};
std::atomic<std::size_t> g_most{0};

}  // namespace

void* operator new(std::size_t size)
{
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (!block)
        throw std::bad_alloc();
    *reinterpret_cast<std::size_t*>(block) = size;
    const std::size_t held = g_held += size;
    for (std::size_t most = g_most; held > most && !g_most.compare_exchange_weak(most, held);) {
    }
    return block + kHeader;
}

void operator delete(void* p) noexcept
{
    if (!p)
        return;
    auto* block = static_cast<unsigned char*>(p) - kHeader;
    g_held -= *reinterpret_cast<std::size_t*>(block);
    std::free(block);
}

void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

// The arrays' forms too, which a sanitizer's runtime would take otherwise.
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }

namespace teplo {
namespace {

using testing::DecayingSine;
using testing::SourceFrom;

// What the models, their functions and the threads take besides the arrays counted.
constexpr std::size_t kModelBytes = std::size_t{256} << 10;

TEST(StudyMemory, IsOneLevelAtATimeAsTheCheckCountsIt)
{
    struct Case {
        const char* name;
        bool exact;
        const char* sigma;
        Refinement rule;
    };
    const Case cases[] = {
        {"by Richardson", false, "0", Refinement::KeepR},
        {"against U", true, "0", Refinement::KeepR},
        {"the weighted scheme's sweep", false, "1", Refinement::KeepR},
        {"against U, weighted", true, "0.5", Refinement::DtWithH},
    };
    for (const Case& c : cases) {
        testing::Entries entries = DecayingSine(c.exact);
        // A slow diffusion keeps r low on so fine a grid with few layers.
        entries.texts.push_back({Box::Editn, "20000"});
        entries.texts.push_back({Box::Editaa, "0.000000001"});
        entries.texts.push_back({Box::Editsigma, c.sigma});
        const StudySource source = SourceFrom(entries);
        const StudyPlan plan{4, c.rule, 0.1, 1};
        PlainParamTable params(source.params);
        PlainEntryBoxes boxes(source.boxes);
        std::size_t need = 0;
        {
            TExperiment experiment(params);
            ValidateEntries(boxes, experiment, Sender::None());
            need = StudyBytes(PlanLevels(plan, experiment), experiment, c.exact);
        }
        const std::size_t before = g_held;
        g_most = before;
        const StudyResult result = RunStudy(source, plan);
        const std::size_t most = g_most - before;
        EXPECT_EQ(result.rows.size(), c.exact ? 4u : 3u) << c.name;
        // Four levels' layers together would take some 1,8 times the finest level's.
        EXPECT_LE(most, need + kModelBytes) << c.name;
        EXPECT_GE(most, need - need / 8) << c.name;
    }
}

}  // namespace
}  // namespace teplo
