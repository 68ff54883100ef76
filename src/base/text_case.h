#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace teplo {

// Letter case folded for comparison: ASCII and the Russian alphabet (Ё included) in UTF-8.
std::string FoldCase(std::string_view text);
bool SameIgnoringCase(std::string_view a, std::string_view b);
bool ContainsIgnoringCase(const std::vector<std::string>& list, std::string_view text);

}  // namespace teplo
