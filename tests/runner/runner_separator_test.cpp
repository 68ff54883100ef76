// teplo-run --separator as a whole process: the file and the --set values are read with the
// separator given, whatever the locale, so that a file saved on a Russian system runs in a C
// locale; without it, the locale's separator as before.
#include "text_lines.h"
#include "whole_process.h"

#include <gtest/gtest.h>

namespace teplo {
namespace {

using test::ProcessResult;

std::vector<std::string> Lines(const std::string& text) { return test::Split(text); }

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

    const ProcessResult set =
        RunFile(foreign, {"--steps", "3", "--separator", Given(other), "--set", Local("aa=0#5", other)});
    const ProcessResult nativeSet = RunFile(Local(kRichFile), {"--steps", "3", "--set", Local("aa=0#5")});
    ASSERT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(set.out, nativeSet.out);
    EXPECT_NE(set.out, native.out);
    const ProcessResult localSet =
        RunFile(foreign, {"--steps", "3", "--separator", Given(other), "--set", Local("aa=0#5")});
    EXPECT_EQ(localSet.status, 6) << localSet.err;

    EXPECT_EQ(RunFile(Local(kRichFile), {"--steps", "3", "--separator", Given(Separator())}).out, native.out);
    EXPECT_NE(Run({"--separator", Given(other), "--help"}).out.find("Сейчас: '" + Given(other) + "'."),
              std::string::npos);
}

// A number set with the other separator is refused with the window's message for its entry or
// parameter, and a line after it says what was wrong: the separator, not the range or the name.
TEST_P(RunnerSeparator, ASetNumberWithTheOtherSeparatorIsSaidToBeSo)
{
    const char other = OtherSeparator();
    const std::string notRead = "\": не читается как число с десятичным разделителем '" + Given(Separator()) + "'";
    const std::string nothing = "teplo-run: записи эксперимента отклонены, ничего не вычислено (вычислить всё "
                                "равно: --keep-going)";
    const struct {
        std::string name, value, said;
    } cases[] = {
        {"sigma", Local("0#5", other),
         "Ошибка: Недопустимое значение веса σ разностной схемы (допустимы значения от 0 до 1). Исправьте, "
         "пожалуйста. (поле sigma)"},
        {"aa", Local("0#5", other),
         "Ошибка: Недопустимое значение коэффициента температуропроводимости. Исправьте, пожалуйста. (поле aa)"},
        {"c", Local("2#5E-1", other),
         "Ошибка: Заданное значение параметра не допустимо (значение должно представляться действительным "
         "числом). Исправьте пожалуйста. (параметр c)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessResult run = RunFile(Local(kRichFile), {"--steps", "1", "--set", c.name + "=" + c.value});
        EXPECT_EQ(run.status, 6);
        EXPECT_EQ(Lines(run.err), (std::vector<std::string>{
                                      c.said, "teplo-run: --set " + c.name + "=\"" + c.value + notRead, nothing}));
        // Refused for another fault it is not said.
        const ProcessResult letters = RunFile(Local(kRichFile), {"--steps", "1", "--set", c.name + "=1x"});
        EXPECT_EQ(Lines(letters.err), (std::vector<std::string>{c.said, nothing}));
    }
    // A box typed over by a number that reads holds no fault at the validation (a cell is checked
    // as each value is typed).
    const ProcessResult over =
        RunFile(Local(kRichFile), {"--steps", "1", "--set", Local("aa=0#5", other), "--set", Local("aa=0#25")});
    EXPECT_EQ(over.status, 0) << over.err;
    EXPECT_EQ(over.err, "");
}

TEST_P(RunnerSeparator, OnlyACommaOrAPointIsTaken)
{
    for (const char* bad : {";", ",.", "запятая"}) {
        const ProcessResult run = RunFile(Local(kDeltaTFile), {"--separator", bad});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(
            run.err.rfind(std::string("teplo-run: --separator: нужно запятая , или точка ., задано ") + bad + "\n", 0),
            0u)
            << run.err;
        EXPECT_EQ(run.out, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, RunnerSeparator, ::testing::ValuesIn(kLocales),
                         [](const ::testing::TestParamInfo<Locale>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace teplo
