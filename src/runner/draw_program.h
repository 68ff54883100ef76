#pragma once
// teplo-run draws no pictures itself, so that a run without them loads Qt Core alone: asked for
// --plot, --map or --report, it becomes teplo-run-draw, the same command linked with Qt Gui.

#include <filesystem>
#include <iosfwd>
#include <vector>

namespace teplo {

// Beside teplo-run (the build tree), then where the installed windows live (lib/teplo/).
std::vector<std::filesystem::path> DrawProgramCandidates(const std::filesystem::path& programFolder);

// Replaces this process by the first candidate with the same arguments. Returns, with the
// reason said on `err`, only when there is none or it cannot be started: then kExitUsage.
int BecomeDrawProgram(char** argv, std::ostream& err);

}  // namespace teplo
