#include "statement/statement_file.h"

namespace teplo {

std::filesystem::path InstalledDataFolder(const std::filesystem::path& programFolder)
{
    return programFolder / TEPLO_INSTALLED_DATA;
}

std::vector<std::filesystem::path> StatementFileCandidates(const std::filesystem::path& programFolder)
{
    // A working folder that is gone leaves the name relative, which then finds nothing.
    std::error_code ec;
    return {programFolder / kStatementFile, programFolder / ".." / kStatementFile,
            InstalledDataFolder(programFolder) / kStatementFile, std::filesystem::current_path(ec) / kStatementFile,
            programFolder / "../../.." / kStatementFile};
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
