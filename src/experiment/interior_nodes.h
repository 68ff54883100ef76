#pragma once
// The interior nodes of a layer of the explicit difference scheme, eight nodes at a time
// with AVX-512 or four with AVX2 where the processor has them, otherwise node by node:
// the same doubles on every road.

#include "engine/cpu_road.h"

#include <cstddef>

namespace teplo {

// What the interior nodes of a layer share: aa/(h*h), dt and 1/dt + b, each checked
// as it is computed (MakeInteriorCoefficients), so that every node's own operations have
// finite operands and nonzero divisors.
struct InteriorCoefficients {
    double diffusion;
    double dt;
    double denominator;
};

// The interior nodes first .. first + count - 1 of the new layer into cur, each from
// its three neighbours on the previous layer, f[j] the source of node first + j taken
// at the new time, the b-term on the new layer. With finite coefficients a value that is
// not finite stays so through every later operation, so checking the result finds a
// failure of any of them. Returns the first node whose value is not finite, or
// first + count; the values from that node on are left in cur, to be restored.
std::size_t InteriorNodes(const double* prev, double* cur, const double* f, std::size_t first, std::size_t count,
                          const InteriorCoefficients& k);

using InteriorNodesKernel = std::size_t (*)(const double* prev, double* cur, const double* f, std::size_t first,
                                            std::size_t count, const InteriorCoefficients& k);
namespace scalar {
std::size_t InteriorNodes(const double* prev, double* cur, const double* f, std::size_t first, std::size_t count,
                          const InteriorCoefficients& k);
}
namespace avx2 {
std::size_t InteriorNodes(const double* prev, double* cur, const double* f, std::size_t first, std::size_t count,
                          const InteriorCoefficients& k);
}
namespace avx512 {
std::size_t InteriorNodes(const double* prev, double* cur, const double* f, std::size_t first, std::size_t count,
                          const InteriorCoefficients& k);
}
inline constexpr KernelRoads<InteriorNodesKernel> kInteriorNodesRoads{scalar::InteriorNodes, avx2::InteriorNodes,
                                                                      TEPLO_AVX512_ROAD(avx512::InteriorNodes)};

}  // namespace teplo
