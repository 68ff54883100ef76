#pragma once
// The instruction sets the column loops are written for: every loop that runs over a
// column of nodes has a scalar form and, where it pays, AVX2 and AVX-512 twins of the
// same doubles. The widest the processor has is chosen once, at start.

#include <cstdint>

namespace teplo {

enum class CpuRoad : std::uint8_t {
    Scalar,
    Avx2,   // with FMA
    Avx512, // AVX-512F
};

// Whether the processor has the road, and the build takes it (a build configured with
// TEPLO_AVX512=OFF leaves the AVX-512 roads out, for comparisons).
bool HasRoad(CpuRoad road);
// The widest road there is.
CpuRoad ChosenRoad();
// "AVX-512", "AVX2" or "scalar".
const char* RoadName(CpuRoad road);

} // namespace teplo
