#pragma once
// What the vector roads of RoundTo15Column share: the decades they take and the way to a
// value's decade, as plain tables and always_inline functions, since their files are
// compiled for their own instructions (engine/cpu_road.h).

#include "engine/compiled_rounding.h"

#include <cstddef>
#include <cstdint>

namespace teplo::rounding_detail {

// The decades of the vector roads: scaling by 10^(14 - e) is a product with an exact
// power of ten, and scaling back a quotient.
inline constexpr int kVectorLowDecade = -7;
inline constexpr int kVectorHighDecade = 13;
static_assert(kVectorLowDecade > kLowDecade && kVectorHighDecade < kHighDecade);
static_assert(14 - kVectorLowDecade < kExactPowers);

// bound[e - kVectorLowDecade]: the double nearest 10^e, as DecadeBound gives it, for
// e = kVectorLowDecade .. kVectorHighDecade + 1; scale[e - kVectorLowDecade]: 10^(14 - e).
struct VectorDecades {
    double bound[kVectorHighDecade - kVectorLowDecade + 2];
    double scale[kVectorHighDecade - kVectorLowDecade + 1];
};
constexpr VectorDecades MakeVectorDecades()
{
    VectorDecades d{};
    for (int e = kVectorLowDecade; e <= kVectorHighDecade + 1; ++e)
        d.bound[e - kVectorLowDecade] = kDecadeBound[static_cast<std::size_t>(e - kLowDecade - 1)];
    for (int e = kVectorLowDecade; e <= kVectorHighDecade; ++e)
        d.scale[e - kVectorLowDecade] = kPow10[static_cast<std::size_t>(14 - e)];
    return d;
}
inline constexpr VectorDecades kVectorDecades = MakeVectorDecades();

// The decade e of a, when kVectorLowDecade <= e <= kVectorHighDecade; otherwise a value
// outside that range.
[[gnu::always_inline]] inline int VectorDecade(double a)
{
    constexpr const double* bound = kVectorDecades.bound;
    if (!(a >= bound[0] && a < bound[kVectorHighDecade - kVectorLowDecade + 1]))
        return kVectorLowDecade - 1;
    const int binaryExponent = static_cast<int>(__builtin_bit_cast(std::uint64_t, a) >> 52) - 1023;
    const int e0 = LowerDecade(binaryExponent);
    return a >= bound[e0 + 1 - kVectorLowDecade] ? e0 + 1 : e0;
}

}  // namespace teplo::rounding_detail
