#pragma once
// Translation of a token queue into postfix order, and the readable display text.

#include "engine/containers.h"

#include <string>
#include <string_view>

namespace teplo {

int Priority(std::string_view token);
// Empties the token queue.
TMyQueue ToPostfix(TMyQueue& tokens);
std::string DisplayText(const TMyQueue& tokens, std::string_view separator);

}  // namespace teplo
