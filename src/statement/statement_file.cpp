#include "statement/statement_file.h"

namespace teplo {

std::vector<std::filesystem::path> StatementFileCandidates(const std::filesystem::path& programFolder,
                                                           const std::vector<std::filesystem::path>& dataFolders)
{
    std::vector<std::filesystem::path> candidates{programFolder / kStatementFile,
                                                  programFolder / ".." / kStatementFile};
    for (const std::filesystem::path& folder : dataFolders)
        candidates.push_back(programFolder / folder / kStatementFile);
    // A working folder that is gone leaves the name relative, which then finds nothing.
    std::error_code ec;
    candidates.push_back(std::filesystem::current_path(ec) / kStatementFile);
    candidates.push_back(programFolder / "../../.." / kStatementFile);
    return candidates;
}

std::filesystem::path FindStatementFile(const std::vector<std::filesystem::path>& candidates)
{
    for (const std::filesystem::path& candidate : candidates) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec))
            return std::filesystem::absolute(candidate, ec).lexically_normal();
    }
    return {};
}

}  // namespace teplo
