/*
 * Drives the experiment runner end to end: a case is written to a temporary file, its path and
 * options are parsed, and the exit status and the text of both streams are compared with what is
 * expected. The cases start from one convergent sine problem and break it by replacing a piece of
 * its text or adding a section. The separator is set to the comma before each fixture test because
 * the files write numbers that way, while the printed layers use a point. The option parser is
 * also tested on its own.
 */
#include "experiment/runner.h"

#include "engine/numbers.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <sstream>

namespace teplo {
namespace {

using test::TempFolder;
using test::WriteFileBytes;

struct RunResult {
    int status;
    std::string out;
    std::string err;
};

// A rod of length 1 with both ends at 0 and a sine profile; dt small enough to converge.
std::string SineFile(const std::string& extra = "", const std::string& mu = "0")
{
    return "[Common]\r\naa=1\r\nb=0\r\nL=1\r\nf(x,t)=0\r\n[Begin]\r\nu(x,0)=sin(3,14*x/l)\r\n"
           "[GranicaLeft]\r\ntype=0\r\nmu(t)=" + mu + "\r\n[GranicaRight]\r\ntype=0\r\nnu(t)=0\r\n"
           "[Calculate]\r\nn=10\r\ndt=0,001\r\n" + extra;
}

class Runner : public ::testing::Test {
protected:
    void SetUp() override { SetDecimalSeparator(','); }

    RunResult Run(const std::string& contents, std::vector<std::string> args)
    {
        // Each call overwrites the same case.etp, so a file that must outlive a second Run needs
        // another name.
        const std::string path = folder.File("case.etp");
        WriteFileBytes(path, contents);
        RunOptions options;
        args.insert(args.begin(), path);
        EXPECT_TRUE(ParseRunOptions(args, options));
        std::ostringstream out, err;
        const int status = RunExperimentFile(options, out, err);
        return {status, out.str(), err.str()};
    }

    TempFolder folder;
};

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST_F(Runner, PrintsLayerZeroEveryKthAndTheLastExactly)
{
    const RunResult result = Run(SineFile(), {"--steps", "5", "--every", "2"});
    EXPECT_EQ(result.status, kExitOk);
    EXPECT_EQ(result.err, "");
    const auto lines = Lines(result.out);
    ASSERT_EQ(lines.size(), 1u + 4 * 11);  // layers 0, 2, 4 and 5
    EXPECT_EQ(lines[0], "step,t,i,x,u");
    EXPECT_EQ(lines[1], "0,0,0,0,0");
    EXPECT_EQ(lines[12].substr(0, 2), "2,");
    EXPECT_EQ(lines[34].substr(0, 2), "5,");
    // stod stops at the comma after t, so only the time is read.
    EXPECT_EQ(std::stod(lines[34].substr(2)), 5 * 0.001);
    // The middle node of layer 0 is sin(3.14 * 0.5) and reads back as the same double.
    const std::string middle = lines[6];
    EXPECT_EQ(middle.substr(0, 10), "0,0,5,0.5,");
    EXPECT_EQ(std::stod(middle.substr(10)), std::sin(3.14 * 0.5));
}

TEST_F(Runner, MessagesGoToStderrOnOneLineWithoutTheColon)
{
    std::string file = SineFile();
    // A function left blank is reported but does not fail the run.
    file.replace(file.find("nu(t)=0"), 7, "nu(t)=   ");
    const RunResult result = Run(file, {});
    EXPECT_EQ(result.status, kExitOk);
    EXPECT_EQ(result.err, "ошибка: Функция не задана.\n");
}

TEST_F(Runner, TooLargeRComputesNothing)
{
    std::string file = SineFile();
    // The step h is 0.1, so r = aa*dt/h^2 = 0.006/0.01; the unedited dt gives 0.1.
    file.replace(file.find("dt=0,001"), 8, "dt=0,006");  // r = 0.6
    const RunResult result = Run(file, {"--steps", "3"});
    EXPECT_EQ(result.status, kExitConvergence);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
              "Ошибка: При заданных значениях параметров расчета величина коэффициента сходимости "
              "численного метода (r) превысила пороговое значение 0,5. Метод сходится при r < 0,5. "
              "Измените параметры расчета, пожалуйста.\n");
}

TEST_F(Runner, AnEvaluationCodeEndsTheRunAfterTheLayersPrinted)
{
    // Layer 0 comes from u(x,0) alone, so mu's division by zero first shows in step 1, when layer
    // 0 is already printed.
    const RunResult result = Run(SineFile("", "1/(t-t)"), {"--steps", "3"});
    EXPECT_EQ(result.status, kExitCode);
    EXPECT_EQ(result.err, "ошибка: Ошибка: деление на ноль!\n");
    EXPECT_EQ(Lines(result.out).size(), 1u + 11);  // layer 0 only
}

TEST_F(Runner, AFailureOfTheInitialLayerEndsWithItsText)
{
    // The parameter c exists but holds no number, and u(x,0) is made to use it, so layer 0 itself
    // cannot be computed.
    std::string file = SineFile("[Parametrs]\r\nc=abc\r\n");
    file.replace(file.find("u(x,0)=sin(3,14*x/l)"), 20, "u(x,0)=c*x");
    const RunResult result = Run(file, {});
    EXPECT_EQ(result.status, kExitFailure);
    const auto lines = Lines(result.err);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "ошибка: Некорректно заданы значения параметров.");
    EXPECT_NE(lines.back().find("abc"), std::string::npos) << result.err;
}

TEST_F(Runner, SaveToWritesTheOpenedExperiment)
{
    const std::string out = folder.File("out.etp");
    WriteFileBytes(out, "[Notes]\r\nkeep=1\r\n");
    ASSERT_EQ(Run(SineFile(), {"--save-to", out}).status, kExitOk);
    const std::string saved = test::ReadFileBytes(out);
    // A section the runner does not know stays in front, and the experiment's sections follow it.
    EXPECT_EQ(saved.rfind("[Notes]\r\nkeep=1\r\n[Common]\r\naa=1\r\nb=0\r\nL=1\r\n", 0), 0u) << saved;
    EXPECT_NE(saved.find("u(x,0)=sin ( 3,14 * x / l )\r\n"), std::string::npos) << saved;

    RunOptions options;
    ASSERT_TRUE(ParseRunOptions({out}, options));
    std::ostringstream again, err;
    EXPECT_EQ(RunExperimentFile(options, again, err), kExitOk);
    // Round trip: the function text is saved with spaces between its tokens, yet the reopened file
    // must print exactly what the original does.
    EXPECT_EQ(again.str(), Run(SineFile(), {}).out);
}

TEST_F(Runner, AMissingFileIsAClearFailure)
{
    RunOptions options;
    // Parsing accepts a path that does not exist; the absence is reported only when the file is
    // run.
    ASSERT_TRUE(ParseRunOptions({folder.File("none.etp")}, options));
    std::ostringstream out, err;
    EXPECT_EQ(RunExperimentFile(options, out, err), kExitUsage);
    EXPECT_NE(err.str().find("none.etp"), std::string::npos);
    EXPECT_EQ(out.str(), "");
}

TEST(RunnerOptions, BadArgumentsAreRefused)
{
    const std::vector<std::vector<std::string>> bad = {
        {}, {"a.etp", "b.etp"}, {"a.etp", "--steps"}, {"a.etp", "--steps", "-1"},
        {"a.etp", "--steps", "2x"}, {"a.etp", "--every", "0"}, {"a.etp", "--unknown"}};
    for (const auto& args : bad) {
        RunOptions options;
        EXPECT_FALSE(ParseRunOptions(args, options)) << ::testing::PrintToString(args);
    }
    RunOptions options;
    ASSERT_TRUE(ParseRunOptions({"--every", "3", "a.etp", "--steps", "7", "--save-to", "o.etp"}, options));
    EXPECT_EQ(options.file, "a.etp");
    EXPECT_EQ(options.steps, 7);
    EXPECT_EQ(options.every, 3);
    EXPECT_EQ(options.saveTo, "o.etp");
    RunOptions help;
    // Help needs no file, although an empty argument list is refused above.
    EXPECT_TRUE(ParseRunOptions({"--help"}, help));
    EXPECT_TRUE(help.help);
}

}  // namespace
}  // namespace teplo
