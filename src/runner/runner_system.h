#pragma once
// teplo-run --system K: the layers up to K computed as a run computes them, then the system of
// layer K printed as CSV instead of the layers (form/layer_system.h).

#include "runner/runner_convergence.h"

#include <iosfwd>

namespace teplo {

// The entries have been taken and r checked. Returns the exit status: n beyond
// kMostPrintedSystemIntervals 2, an evaluation code before layer K 4, a failure of the initial
// layer 5, an unstable run grown past the guard 7, stopped by SIGINT or SIGTERM 128 + the signal.
int RunSystem(long long layer, const EntryBoxes& boxes, TExperiment& experiment, std::ostream& out, std::ostream& err,
              const PrintRunMessage& print);

}  // namespace teplo
