#include "engine/numbers.h"
#include "experiment/runner.h"
#include "windows/locale_separator.h"

#include <QLocale>

#include <iostream>

int main(int argc, char** argv)
{
    // The separator as the windows read it: QLocale follows LC_ALL, LC_NUMERIC and LANG.
    teplo::SetDecimalSeparator(teplo::LocaleDecimalSeparator(QLocale::system()));

    teplo::RunOptions options;
    if (!teplo::ParseRunOptions({argv + 1, argv + argc}, options)) {
        std::cerr << teplo::kRunUsage << '\n';
        return teplo::kExitUsage;
    }
    if (options.help) {
        std::cout << teplo::kRunUsage << '\n';
        return teplo::kExitOk;
    }
    return teplo::RunExperimentFile(options, std::cout, std::cerr);
}
