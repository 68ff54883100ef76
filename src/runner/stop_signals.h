#pragma once
// SIGINT and SIGTERM end a run between two layers, not inside a write: the CSV then ends with a
// whole row, and the status is 128 + the signal's number. A second one ends the process at once.

#include <string_view>

namespace teplo {

// Until the process ends.
void CatchStopSignals();

// The signal caught, 0 while there was none.
int StopSignal();

// "SIGINT" or "SIGTERM".
std::string_view StopSignalName(int signal);

}  // namespace teplo
