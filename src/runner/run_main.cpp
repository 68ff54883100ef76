#include "runner/run_main.h"

#include "base/locale_separator.h"
#include "engine/numbers.h"
#include "runner/program_streams.h"
#include "runner/stop_signals.h"

#include <QLocale>

#include <exception>
#include <iostream>
#include <new>

namespace teplo {

int RunMain(int argc, char** argv, const MakeRunResults& makeResults)
{
    // Declared outside the try, so that the messages of the handlers below still go through its
    // line buffer.
    const ProgramStreams streams;
    CatchStopSignals();
    // The separator as the windows read it: QLocale follows LC_ALL, LC_NUMERIC and LANG.
    SetDecimalSeparator(LocaleDecimalSeparator(QLocale::system()));
    try {
        return RunCommand({argv + 1, argv + argc}, TEPLO_VERSION, std::cout, std::cerr, makeResults);
    } catch (const std::bad_alloc&) {
        // Caught before std::exception, its base, which would otherwise take it and print what()
        // instead.
        std::cerr << "teplo-run: недостаточно памяти\n";
    } catch (const std::exception& e) {
        std::cerr << "teplo-run: " << e.what() << '\n';
    }
    return kExitFailure;
}

}  // namespace teplo
