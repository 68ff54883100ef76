#pragma once
// The instruction sets the column loops are written for, and the one pattern that chooses
// among them. A kernel is written once per road, each in a file of its own compiled for
// that road's instructions (name.cpp, name_avx2.cpp, name_avx512.cpp, in the namespaces
// scalar, avx2 and avx512); its header holds a KernelRoads table of the three, and the
// kernel's own entry takes the table's chosen road, chosen once at start: the widest the
// processor has. Every road gives the same doubles.
//
// The files of a vector road keep to intrinsics, builtins and their own functions (in an
// unnamed namespace, or always_inline): an inline function of a shared header that they
// left out of line would be compiled for their instructions, and the linker might take
// that copy for every caller (tests/road_objects.sh checks it).

#include <array>
#include <cstdint>

namespace teplo {

enum class CpuRoad : std::uint8_t {
    Scalar,
    Avx2,    // with FMA
    Avx512,  // AVX-512F
};
inline constexpr std::array<CpuRoad, 3> kCpuRoads = {CpuRoad::Scalar, CpuRoad::Avx2, CpuRoad::Avx512};

// Whether the processor has the road, and the build takes it (a build configured with
// TEPLO_AVX512=OFF leaves the avx512 files out, for comparisons).
bool HasRoad(CpuRoad road);
// The widest road there is.
CpuRoad ChosenRoad();
// The road's one name: "scalar", "avx2" or "avx512".
const char* RoadName(CpuRoad road);

// The roads of one kernel, a function of the type Kernel on each.
template <class Kernel>
struct KernelRoads {
    Kernel scalar;
    Kernel avx2;
    Kernel avx512;  // null in a build without the avx512 roads

    // The kernel on the road given, which HasRoad must have; tests and benchmarks force
    // each road so.
    Kernel On(CpuRoad road) const
    {
        switch (road) {
        case CpuRoad::Avx512: return avx512;
        case CpuRoad::Avx2: return avx2;
        case CpuRoad::Scalar: break;
        }
        return scalar;
    }
    Kernel Chosen() const { return On(ChosenRoad()); }
};

}  // namespace teplo

// A table's avx512 entry, which a build without the avx512 files has not.
#ifdef TEPLO_NO_AVX512
#define TEPLO_AVX512_ROAD(kernel) nullptr
#else
#define TEPLO_AVX512_ROAD(kernel) kernel
#endif
