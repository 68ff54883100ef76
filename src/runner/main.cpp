#include "engine/numbers.h"
#include "experiment/runner.h"
#include "runner/run_files.h"
#include "windows/locale_separator.h"

#include <QLocale>

#include <cstdio>
#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    // The separator as the windows read it: QLocale follows LC_ALL, LC_NUMERIC and LANG.
    teplo::SetDecimalSeparator(teplo::LocaleDecimalSeparator(QLocale::system()));
    // Without --plot, --map and --report no Gui application is started.
    const teplo::MakeRunResults files = [](const teplo::RunOptions& options) {
        return std::make_unique<teplo::RunFiles>(options);
    };
    int status = teplo::kExitOk;
    try {
        status = teplo::RunCommand({argv + 1, argv + argc}, TEPLO_VERSION, std::cout, std::cerr, files);
    } catch (const std::exception& e) {
        std::cerr << "teplo-run: " << e.what() << '\n';
        return teplo::kExitFailure;
    }
    // What is still buffered may fail only now: a full disk must not end with status 0.
    if (!std::cout.flush() || std::fflush(stdout) != 0) {
        std::cerr << "teplo-run: не удалось записать результаты в стандартный вывод\n";
        return teplo::kExitUsage;
    }
    return status;
}
