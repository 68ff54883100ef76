// teplo-run --separator as a whole process: the file and the --set values are read with the
// separator given, whatever the locale, so that a file saved on a Russian system runs in a C
// locale; without it, the locale's separator as before.
#include "whole_process.h"

#include <gtest/gtest.h>

namespace teplo {
namespace {

using test::ProcessResult;

class RunnerSeparator : public WholeProcess {
protected:
    std::string Given(char separator) const { return std::string(1, separator); }
};

TEST_P(RunnerSeparator, TheFileAndTheSetValuesReadWithTheSeparatorGiven)
{
    const char other = OtherSeparator();
    const std::string foreign = Local(kRichFile, other);  // as saved where the other one is the locale's
    const ProcessResult native = RunFile(Local(kRichFile), {"--steps", "3"});
    ASSERT_EQ(native.status, 0) << native.err;

    EXPECT_EQ(RunFile(foreign, {"--steps", "3"}).status, 6);  // without it, the locale's rule
    const std::string plot = folder.File("plot.svg");
    const ProcessResult given = RunFile(foreign, {"--steps", "3", "--separator", Given(other), "--plot", plot});
    ASSERT_EQ(given.status, 0) << given.err;
    EXPECT_EQ(given.out, native.out);
    EXPECT_NE(test::ReadFileBytes(plot).find(">t = " + Local("0#0039", other) + "<"), std::string::npos);

    const ProcessResult set = RunFile(foreign, {"--steps", "3", "--separator", Given(other), "--set",
                                                Local("aa=0#5", other)});
    const ProcessResult nativeSet = RunFile(Local(kRichFile), {"--steps", "3", "--set", Local("aa=0#5")});
    ASSERT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(set.out, nativeSet.out);
    EXPECT_NE(set.out, native.out);
    const ProcessResult localSet = RunFile(foreign, {"--steps", "3", "--separator", Given(other), "--set",
                                                     Local("aa=0#5")});
    EXPECT_EQ(localSet.status, 6) << localSet.err;

    EXPECT_EQ(RunFile(Local(kRichFile), {"--steps", "3", "--separator", Given(Separator())}).out, native.out);
    EXPECT_NE(Run({"--separator", Given(other), "--help"}).out.find("Сейчас: '" + Given(other) + "'."),
              std::string::npos);
}

TEST_P(RunnerSeparator, OnlyACommaOrAPointIsTaken)
{
    for (const char* bad : {";", ",.", "запятая"}) {
        const ProcessResult run = RunFile(Local(kDeltaTFile), {"--separator", bad});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err.rfind(std::string("teplo-run: --separator: нужно запятая , или точка ., задано ") + bad +
                                    "\n",
                                0),
                  0u)
            << run.err;
        EXPECT_EQ(run.out, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, RunnerSeparator, ::testing::ValuesIn(kLocales),
                         [](const ::testing::TestParamInfo<Locale>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace teplo
