#include "engine/cpu_road.h"

namespace teplo {

namespace {

CpuRoad WidestRoad()
{
    if (HasRoad(CpuRoad::Avx512))
        return CpuRoad::Avx512;
    return HasRoad(CpuRoad::Avx2) ? CpuRoad::Avx2 : CpuRoad::Scalar;
}

}  // namespace

bool HasRoad(CpuRoad road)
{
    switch (road) {
    case CpuRoad::Scalar: return true;
    // AVX2 without FMA does not qualify, and such a processor falls back to scalar.
    case CpuRoad::Avx2: return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    case CpuRoad::Avx512:
#ifdef TEPLO_NO_AVX512
        return false;
#else
        return __builtin_cpu_supports("avx512f");
#endif
    }
    return false;
}

CpuRoad ChosenRoad()
{
    // Detected on the first call; later calls return the stored answer.
    static const CpuRoad road = WidestRoad();
    return road;
}

const char* RoadName(CpuRoad road)
{
    switch (road) {
    case CpuRoad::Scalar: return "scalar";
    case CpuRoad::Avx2: return "avx2";
    case CpuRoad::Avx512: return "avx512";
    }
    return "?";
}

}  // namespace teplo
