#pragma once
// What teplo-run and teplo-run-draw share: the program's decimal separator from the locale, the
// command, and the output's last flush.

#include "runner/runner.h"

namespace teplo {

// Runs the command of the arguments after the program's name. Returns the exit status.
int RunMain(int argc, char** argv, const MakeRunResults& makeResults);

}  // namespace teplo
