#include "runner/draw_program.h"

#include "runner/runner.h"

#include <unistd.h>

#include <ostream>
#include <string>

namespace teplo {

std::vector<std::filesystem::path> DrawProgramCandidates(const std::filesystem::path& programFolder)
{
    return {programFolder / "teplo-run-draw", programFolder / TEPLO_INSTALLED_DRAW};
}

int BecomeDrawProgram(char** argv, std::ostream& err)
{
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::vector<std::filesystem::path> candidates = DrawProgramCandidates(program.parent_path());
    for (const std::filesystem::path& candidate : candidates) {
        if (!std::filesystem::is_regular_file(candidate, ec))
            continue;
        std::string path = candidate.lexically_normal().string();
        // A teplo-run-draw that is this teplo-run (a link to it; a copy of it comes here in its
        // turn) would hand over to itself without end.
        if (std::filesystem::equivalent(candidate, program, ec)) {
            err << "teplo-run: " << path
                << " — это сам teplo-run, а не программа teplo-run-draw, которая рисует "
                   "картинки и отчёт\n";
            return kExitUsage;
        }
        argv[0] = path.data();
        execv(path.c_str(), argv);
        err << "teplo-run: не удалось запустить программу " << path << ", которая рисует картинки и отчёт\n";
        return kExitUsage;
    }
    err << "teplo-run: не найдена программа teplo-run-draw, которая рисует картинки и отчёт (искали:";
    for (const std::filesystem::path& candidate : candidates)
        err << ' ' << candidate.lexically_normal().string();
    err << ")\n";
    return kExitUsage;
}

}  // namespace teplo
