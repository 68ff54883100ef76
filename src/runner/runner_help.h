#pragma once
// What teplo-run says about itself: the usage line, the help and the version.

#include <string>
#include <string_view>

namespace teplo {

// One line, no line end.
std::string RunUsage();
// The usage line first, then what the program does, every option, the CSV columns, the exit
// statuses, where the decimal separator comes from (and which one is in force) and examples.
std::string RunHelp(char separator);
std::string RunVersion(std::string_view version);

}  // namespace teplo
