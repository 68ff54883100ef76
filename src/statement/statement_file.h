#pragma once
// Where the programs look for the problem statement "opt/Problem.rtf": one list for the windows
// and teplo-run's reports, so that both find the same file.

#include <filesystem>
#include <vector>

namespace teplo {

inline constexpr char kStatementFile[] = "opt/Problem.rtf";

// Where an installed program, in lib/teplo/, finds what it reads: share/teplo/.
std::filesystem::path InstalledDataFolder(const std::filesystem::path& programFolder);

// In this order: beside the program, in the program folder's parent, in the installed data folder,
// in the working folder, and in the source tree of a program built in build-*/src/<program>.
std::vector<std::filesystem::path> StatementFileCandidates(const std::filesystem::path& programFolder);

// The first candidate that is a file, as an absolute path; empty if none.
std::filesystem::path FindStatementFile(const std::vector<std::filesystem::path>& candidates);

}  // namespace teplo
