#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace teplo::test {

// The lines of a text without their line ends; fields of one line split at a separator.
inline std::vector<std::string> Split(const std::string& text, char separator = '\n')
{
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, separator);)
        parts.push_back(part);
    return parts;
}

}  // namespace teplo::test
