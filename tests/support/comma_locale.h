#pragma once
// The windows run with the C library's locale taken from the environment. For a test of what
// must not follow it: a Russian LC_NUMERIC of our own, built into a temporary folder as a
// machine with it installed would have it, and the C locale again at the end.

#include "temp_folder.h"

#include <clocale>
#include <cstdlib>
#include <string>

namespace teplo::test {

class CommaNumericLocale {
public:
    // Built() is false where localedef cannot build it (package locales).
    CommaNumericLocale()
    {
        const std::string made = "localedef -i ru_RU -f UTF-8 '" + folder_.File("ru_RU.UTF-8") + "' >/dev/null 2>&1";
        if (std::system(made.c_str()) != 0)
            return;
        setenv("LOCPATH", folder_.Path().c_str(), 1);
        built_ = std::setlocale(LC_NUMERIC, "ru_RU.UTF-8") != nullptr;
    }
    ~CommaNumericLocale()
    {
        std::setlocale(LC_NUMERIC, "C");
        unsetenv("LOCPATH");
    }
    CommaNumericLocale(const CommaNumericLocale&) = delete;
    CommaNumericLocale& operator=(const CommaNumericLocale&) = delete;

    bool Built() const { return built_; }

private:
    TempFolder folder_;
    bool built_ = false;
};

}  // namespace teplo::test
