#include "runner/run_main.h"

#include "engine/numbers.h"
#include "windows/locale_separator.h"

#include <QLocale>

#include <cstdio>
#include <exception>
#include <iostream>

namespace teplo {

int RunMain(int argc, char** argv, const MakeRunResults& makeResults)
{
    // The separator as the windows read it: QLocale follows LC_ALL, LC_NUMERIC and LANG.
    SetDecimalSeparator(LocaleDecimalSeparator(QLocale::system()));
    int status = kExitOk;
    try {
        status = RunCommand({argv + 1, argv + argc}, TEPLO_VERSION, std::cout, std::cerr, makeResults);
    } catch (const std::exception& e) {
        std::cerr << "teplo-run: " << e.what() << '\n';
        return kExitFailure;
    }
    // What is still buffered may fail only now: a full disk must not end with status 0.
    if (!std::cout.flush() || std::fflush(stdout) != 0) {
        std::cerr << "teplo-run: не удалось записать результаты в стандартный вывод\n";
        return kExitUsage;
    }
    return status;
}

}  // namespace teplo
