/*
 * Records the first SIGINT or SIGTERM in a flag for the run to poll.
 */
#include "runner/stop_signals.h"

#include <csignal>
#include <initializer_list>

namespace teplo {
namespace {

volatile std::sig_atomic_t caught = 0;

extern "C" void Caught(int signal)
{
    if (caught != 0) {
        // The default action must be back before raise, or the signal would only come here again.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    caught = signal;
}

}  // namespace

void CatchStopSignals()
{
    for (int signal : {SIGINT, SIGTERM})
        std::signal(signal, Caught);
}

int StopSignal()
{
    return caught;
}

std::string_view StopSignalName(int signal)
{
    return signal == SIGINT ? "SIGINT" : "SIGTERM";
}

}  // namespace teplo
