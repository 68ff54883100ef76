#include "runner/stop_signals.h"

#include <csignal>
#include <initializer_list>

namespace teplo {
namespace {

volatile std::sig_atomic_t caught = 0;
// Written by the handler: only an atomic that takes no lock may be.
std::atomic<bool> stopRequested = false;
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void Caught(int signal)
{
    if (caught != 0) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    caught = signal;
    stopRequested.store(true);
}

}  // namespace

void CatchStopSignals()
{
    for (int signal : {SIGINT, SIGTERM})
        std::signal(signal, Caught);
}

int StopSignal() { return caught; }

const std::atomic<bool>& StopRequested() { return stopRequested; }

std::string_view StopSignalName(int signal) { return signal == SIGINT ? "SIGINT" : "SIGTERM"; }

std::string StoppedBySignal(int signal, long long layer)
{
    return "вычисление прервано сигналом " + std::string(StopSignalName(signal)) + " после слоя " +
           std::to_string(layer);
}

}  // namespace teplo
