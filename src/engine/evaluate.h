#pragma once
// Evaluation of a compiled expression whose operands are all number texts.

#include "engine/containers.h"

namespace teplo {

// Consumes the queue up to the first error. code: 0, or the first error met (1..4).
// Every operand popped by an operator or a function goes through its Real form.
// Raises ConversionError for a token that is no number, ArithmeticError for a
// result that is not finite.
double Evaluate(TMyQueue& queue, int& code);

}  // namespace teplo
