#pragma once
// teplo-run as a script meets it, a whole process with its locale from the environment: the
// locales it is run under, experiment files for it, and the fixture that runs it.

#include "engine/numbers.h"
#include "process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace teplo {

struct Locale {
    const char* name;
    std::vector<std::string> variables;
    char separator;
};

// Qt reads the locale's name from the environment and knows its separator itself, so none of
// these needs a locale installed for the C library; each test still checks the separator in force.
inline const std::vector<Locale> kLocales = {
    {"RuLang", {"LANG=ru_RU.UTF-8"}, ','},
    {"RuNumericOverC", {"LANG=C", "LC_NUMERIC=ru_RU.UTF-8"}, ','},
    {"CAll", {"LC_ALL=C", "LANG=ru_RU.UTF-8"}, '.'},
    {"EnLang", {"LANG=en_US.UTF-8"}, '.'},
};

inline void PrintTo(const Locale& locale, std::ostream* os) { *os << locale.name; }

// Experiment files with '#' where the decimal separator goes.
inline constexpr std::string_view kDeltaTFile =
    "[Common]\r\naa=1\r\nb=0\r\nL=1\r\nf(x,t)=0\r\n[Begin]\r\nu(x,0)=sin(3#14*x/l)\r\n"
    "[GranicaLeft]\r\ntype=0\r\nmu(t)=0\r\n[GranicaRight]\r\ntype=1\r\nQL(t)=0\r\nkL=1\r\n"
    "[Calculate]\r\nn=10\r\ndt=0#001\r\n";
// Every kind of end, a parameter, h and dt that no decimal holds exactly.
inline constexpr std::string_view kRichFile =
    "[Common]\r\naa=1#3\r\nb=0#2\r\nL=3\r\nf(x,t)=c*sin(x)*exp(-t)+x^2/l\r\n[Begin]\r\nu(x,0)=f2(x/l*2-1)\r\n"
    "[GranicaLeft]\r\ntype=2\r\nQ0(t)=t\r\nh0=0#7\r\n[GranicaRight]\r\ntype=1\r\nQL(t)=sin(t)\r\nkL=2\r\n"
    "[Calculate]\r\nn=20\r\ndt=0#0013\r\n[Parametrs]\r\nc=0#5\r\n";

inline std::string Replaced(std::string text, std::string_view from, std::string_view to)
{
    text.replace(text.find(from), from.size(), to);
    return text;
}

class WholeProcess : public ::testing::TestWithParam<Locale> {
protected:
    void SetUp() override { SetDecimalSeparator(Separator()); }

    char Separator() const { return GetParam().separator; }
    char OtherSeparator() const { return Separator() == ',' ? '.' : ','; }

    // The text with the locale's separator for '#'.
    std::string Local(std::string_view text, char separator = 0) const
    {
        std::string local(text);
        std::replace(local.begin(), local.end(), '#', separator ? separator : Separator());
        return local;
    }

    // With more variables of the environment, when given, beside the locale's.
    test::ProcessResult Run(const std::vector<std::string>& args, const std::vector<std::string>& more = {},
                            const std::string& program = TEPLO_RUN, const test::Launch& launch = {}) const
    {
        return test::RunProcess(program, args, Environment(more), folder, launch);
    }

    std::vector<std::string> Environment(const std::vector<std::string>& more = {}) const
    {
        std::vector<std::string> variables = GetParam().variables;
        variables.insert(variables.end(), more.begin(), more.end());
        return variables;
    }

    // The file written, then teplo-run on it with the arguments.
    test::ProcessResult RunFile(const std::string& contents, std::vector<std::string> args,
                                const std::vector<std::string>& more = {}) const
    {
        const std::string path = folder.File("case" + std::to_string(++files_) + ".etp");
        test::WriteFileBytes(path, contents);
        args.insert(args.begin(), path);
        return Run(args, more);
    }

    test::TempFolder folder;
    mutable int files_ = 0;
};

}  // namespace teplo
