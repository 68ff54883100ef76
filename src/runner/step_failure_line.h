#pragma once
// What teplo-run says of a failure that ended a layer, beyond the window's message of its code.

#include "experiment/scheme.h"

#include <optional>
#include <string>

namespace teplo {

// The window has one message for code 1, a division by zero; where something else gave the
// code, a value that was not finite above all, a system of the layer without a unique solution or
// memory, a line after it says so, with the layer and the node where it was met: "teplo-run: слой
// 3, узел 7: значение не конечно (переполнение): результат операции слишком велик". None for a
// true division by zero, which that message tells.
std::optional<std::string> StepFailureLine(long long step, const StepFailure& failure);

}  // namespace teplo
