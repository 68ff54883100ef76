#pragma once
// A test of a kernel on each of its roads, forced: a road the processor or the build has not is
// skipped with a message, never silently.

#include "engine/cpu_road.h"

#include <gtest/gtest.h>

namespace teplo::test {

class RoadTest : public testing::TestWithParam<CpuRoad> {
protected:
    void SetUp() override
    {
        if (!HasRoad(GetParam()))
            GTEST_SKIP() << "no " << RoadName(GetParam()) << " road on this processor, or a build without it";
    }
};

// The road's name in the test's name: "Roads/…/avx512".
inline std::string RoadTestName(const testing::TestParamInfo<CpuRoad>& info) { return RoadName(info.param); }

}  // namespace teplo::test
