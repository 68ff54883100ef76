#pragma once
// SIGINT and SIGTERM end a run between two layers, not inside a write: the CSV then ends with a
// whole row, and the status is 128 + the signal's number. A second one ends the process at once.

#include <atomic>
#include <string>
#include <string_view>

namespace teplo {

// Until the process ends.
void CatchStopSignals();

// The signal caught, 0 while there was none.
int StopSignal();

// Set once a signal is caught: the cancel flag of teplo-run's runs of layers, a study's too.
const std::atomic<bool>& StopRequested();

// "SIGINT" or "SIGTERM".
std::string_view StopSignalName(int signal);

// «вычисление прервано сигналом SIGTERM после слоя 12».
std::string StoppedBySignal(int signal, long long layer);

}  // namespace teplo
