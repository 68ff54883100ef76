// Prints the road the column loops of this build take on this processor ("AVX-512",
// "AVX2" or "scalar"), and which roads the processor has: for compare_per_layer.sh.

#include "engine/cpu_road.h"

#include <cstdio>
#include <string>

int main()
{
    using teplo::CpuRoad;
    std::string has;
    for (const CpuRoad road : {CpuRoad::Avx512, CpuRoad::Avx2})
        if (teplo::HasRoad(road))
            has += std::string(has.empty() ? "" : ", ") + teplo::RoadName(road);
    std::printf("%s (the build and the processor have: %s)\n", teplo::RoadName(teplo::ChosenRoad()),
                has.empty() ? "neither" : has.c_str());
    return 0;
}
