// Prints the road the column loops of this build take on this processor ("avx512",
// "avx2" or "scalar"), and which vector roads the build and the processor have: for
// compare_per_layer.sh.

#include "engine/cpu_road.h"

#include <cstdio>
#include <string>

int main()
{
    using teplo::CpuRoad;
    std::string has;
    for (const CpuRoad road : teplo::kCpuRoads)
        if (road != CpuRoad::Scalar && teplo::HasRoad(road))
            has += std::string(has.empty() ? "" : ", ") + teplo::RoadName(road);
    std::printf("%s (the build and the processor have: %s)\n", teplo::RoadName(teplo::ChosenRoad()),
                has.empty() ? "neither" : has.c_str());
    return 0;
}
