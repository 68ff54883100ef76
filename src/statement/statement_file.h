#pragma once
// Where the programs look for the problem statement "opt/Problem.rtf": one list for the windows
// and teplo-run, so that both find the same file.

#include <filesystem>
#include <vector>

namespace teplo {

inline constexpr char kStatementFile[] = "opt/Problem.rtf";

// In this order: beside the program, in the program folder's parent (an installed tree), in
// each of `dataFolders` (relative to the program folder: teplo-run in bin/ names the folder
// where the installed windows keep theirs), in the working folder, and in the source tree of a
// program built in build-*/src/<program>.
std::vector<std::filesystem::path> StatementFileCandidates(const std::filesystem::path& programFolder,
                                                           const std::vector<std::filesystem::path>& dataFolders = {});

// The first candidate that is a file, as an absolute path; empty if none.
std::filesystem::path FindStatementFile(const std::vector<std::filesystem::path>& candidates);

}  // namespace teplo
