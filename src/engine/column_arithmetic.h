#pragma once
// The four arithmetic operators over a column of nodes, eight lanes at a time with
// AVX-512, four with AVX2, or one by one where the processor has neither: the same
// doubles on every road. Internal to the compiled evaluation.

#include "engine/cpu_road.h"

#include <cstddef>
#include <cstdint>

namespace teplo {

// An operand of a column operation: a column of values, or one value taken at every node.
struct ColumnOperand {
    const double* data;
    bool broadcast = false;
    double At(std::size_t j) const { return data[broadcast ? 0 : j]; }
};

// out[j] = a[j] op b[j], op one of + - * /, for every j < count whose result is finite;
// returns how many are not, a division by zero among them, with their indexes,
// ascending, in notFinite (room for count), and leaves out[j] as it was there. out may be
// a's column or b's.
std::size_t ArithmeticColumn(char op, ColumnOperand a, ColumnOperand b, double* out, std::size_t count,
                             std::uint32_t* notFinite);

using ArithmeticColumnKernel = std::size_t (*)(char op, ColumnOperand a, ColumnOperand b, double* out,
                                               std::size_t count, std::uint32_t* notFinite);
namespace scalar {
std::size_t ArithmeticColumn(char op, ColumnOperand a, ColumnOperand b, double* out, std::size_t count,
                             std::uint32_t* notFinite);
}
namespace avx2 {
std::size_t ArithmeticColumn(char op, ColumnOperand a, ColumnOperand b, double* out, std::size_t count,
                             std::uint32_t* notFinite);
}
namespace avx512 {
std::size_t ArithmeticColumn(char op, ColumnOperand a, ColumnOperand b, double* out, std::size_t count,
                             std::uint32_t* notFinite);
}
inline constexpr KernelRoads<ArithmeticColumnKernel> kArithmeticColumnRoads{
    scalar::ArithmeticColumn, avx2::ArithmeticColumn, TEPLO_AVX512_ROAD(avx512::ArithmeticColumn)};

}  // namespace teplo
