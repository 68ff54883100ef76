#pragma once
// How each road of ArithmeticColumn takes the loop of an operator and of its operands'
// shapes: Loop<kOp, kA, kB>::Run, kA and kB telling a broadcast operand, a class template
// of the road's own file in its unnamed namespace; always_inline, as the road files are
// compiled for their own instructions (engine/cpu_road.h).

#include "engine/column_arithmetic.h"

#include <cstddef>
#include <cstdint>

namespace teplo::column_arithmetic_detail {

template <template <char, bool, bool> class Loop, char kOp>
[[gnu::always_inline]] inline std::size_t RunShapes(ColumnOperand a, ColumnOperand b, double* out, std::size_t count,
                                                    std::uint32_t* notFinite)
{
    if (a.broadcast)
        return b.broadcast ? Loop<kOp, true, true>::Run(a.data, b.data, out, count, notFinite)
                           : Loop<kOp, true, false>::Run(a.data, b.data, out, count, notFinite);
    return b.broadcast ? Loop<kOp, false, true>::Run(a.data, b.data, out, count, notFinite)
                       : Loop<kOp, false, false>::Run(a.data, b.data, out, count, notFinite);
}

template <template <char, bool, bool> class Loop>
[[gnu::always_inline]] inline std::size_t RunLoop(char op, ColumnOperand a, ColumnOperand b, double* out,
                                                  std::size_t count, std::uint32_t* notFinite)
{
    switch (op) {
    case '+': return RunShapes<Loop, '+'>(a, b, out, count, notFinite);
    case '-': return RunShapes<Loop, '-'>(a, b, out, count, notFinite);
    case '*': return RunShapes<Loop, '*'>(a, b, out, count, notFinite);
    default: return RunShapes<Loop, '/'>(a, b, out, count, notFinite);
    }
}

}  // namespace teplo::column_arithmetic_detail
