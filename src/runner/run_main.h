#pragma once
// What teplo-run and teplo-run-draw share: their two outputs, the signals that stop a run, the
// program's decimal separator from the locale, and the command.

#include "runner/runner.h"

namespace teplo {

// Runs the command of the arguments after the program's name. Returns the exit status.
int RunMain(int argc, char** argv, const MakeRunResults& makeResults);

}  // namespace teplo
