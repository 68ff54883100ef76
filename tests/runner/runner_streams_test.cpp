// teplo-run's two outputs and its hand-over as a whole process meets them: a run stopped by a
// signal ends with whole layers, every failure is said once and in Russian with what it is
// about, control characters never reach the terminal raw, a file cut short is warned of, an
// expression past the bound is refused, and the hand-over never runs teplo-run itself again.
#include "engine/expression_text.h"
#include "text_lines.h"
#include "whole_process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

namespace teplo {
namespace {

namespace fs = std::filesystem;
using test::ProcessResult;

std::vector<std::string> Lines(const std::string& text) { return test::Split(text); }

std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

class RunnerStreams : public WholeProcess {};

// 2001 nodes, some 60 KB of CSV a layer, and more layers than any test waits for.
std::string LongRunFile(char separator)
{
    std::string file = Replaced(std::string(kDeltaTFile), "n=10\r\ndt=0#001", "n=2000\r\ndt=0#0000001");
    std::replace(file.begin(), file.end(), '#', separator);
    return file;
}

// Stopped while it writes to a slow reader, the run finishes the write it began and the layer it
// computes, says where it stopped, and ends with 128 + the signal: the CSV ends with a whole layer.
TEST_P(RunnerStreams, ASignalEndsTheRunWithAWholeLayer)
{
    const std::string file = folder.File("долгий.etp");
    test::WriteFileBytes(file, LongRunFile(Separator()));
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        test::Process run(TEPLO_RUN, {file, "--steps", "100000000"}, Environment(), folder, {.outToPipe = true});
        ASSERT_TRUE(run.Started());
        ASSERT_EQ(run.Read(1 << 20).size(), std::size_t{1} << 20);
        run.Signal(signal);
        const ProcessResult stopped = run.Wait();
        EXPECT_EQ(stopped.status, 128 + signal);
        ASSERT_FALSE(stopped.out.empty());
        EXPECT_EQ(stopped.out.back(), '\n');

        const std::vector<std::string> lines = Lines(stopped.out);
        ASSERT_GT(lines.size(), 1u + 2001);
        EXPECT_EQ(lines[0], "step,t,i,x,u");
        EXPECT_EQ((lines.size() - 1) % 2001, 0u);
        const std::vector<std::string> last = test::Split(lines.back(), ',');
        ASSERT_EQ(last.size(), 5u);
        EXPECT_EQ(last[2], "2000");
        const std::string name = signal == SIGINT ? "SIGINT" : "SIGTERM";
        EXPECT_EQ(stopped.err, "teplo-run: вычисление прервано сигналом " + name + " после слоя " + last[0] + "\n");
    }
}

// A full disk is said once, however many writes meet it, and what it leaves unwritten after that.
TEST_P(RunnerStreams, AnOutputThatCannotBeWrittenIsSaidOnce)
{
    const std::string file = folder.File("стержень.etp");
    test::WriteFileBytes(file, Local(kDeltaTFile));
    const std::string failure = "teplo-run: не удалось записать результаты в стандартный вывод\n";
    const std::string map = folder.File("карта.png");
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{file, "--steps", "1"}, failure},
        {{file, "--steps", "3000"}, failure},
        {{file, "--steps", "3000", "--map", map},
         failure + "teplo-run: вычисление не завершено, не записаны: " + map + "\n"},
        {{"--help"}, failure},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        const ProcessResult run = Run(c.args, {}, TEPLO_RUN, {.outFile = "/dev/full"});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, c.err);
    }
    EXPECT_FALSE(fs::exists(map));
}

// An overflow inside a step keeps the window's one message for code 1, and a line after it says
// what it was and where, as for any other failure; a real division by zero needs none.
TEST_P(RunnerStreams, AStepThatFailsIsSaidWithItsLayerAndNode)
{
    const ProcessResult overflow = RunFile(Local(kDeltaTFile), {"--steps", "3", "--set", "fi=10^308"});
    EXPECT_EQ(overflow.status, 4);
    const std::vector<std::string> said = Lines(overflow.err);
    ASSERT_EQ(said.size(), 2u) << overflow.err;
    EXPECT_EQ(said[0], "ошибка: деление на ноль!");
    EXPECT_EQ(said[1].rfind("teplo-run: слой 1, узел 1: значение не конечно (переполнение): ", 0), 0u) << said[1];
    EXPECT_EQ(Count(overflow.out, "\n0,0,"), 11u);  // layer 0 is printed

    // At the right end, kind 1: the flux over a conductivity that makes it overflow.
    const ProcessResult atTheEnd =
        RunFile(Local(kDeltaTFile), {"--steps", "3", "--set", "QL=10^300", "--set", "kL=1E-300"});
    EXPECT_EQ(atTheEnd.status, 4);
    EXPECT_EQ(Lines(atTheEnd.err).back().rfind("teplo-run: слой 1, узел 10: значение не конечно (переполнение): ", 0),
              0u)
        << atTheEnd.err;

    // A parameter whose value does not read, kept going: met by the source at the first inner node.
    const std::string withC = Replaced(Local(kDeltaTFile), "f(x,t)=0", "f(x,t)=c*x") + "[Parametrs]\r\nc=abc\r\n";
    const ProcessResult unread = RunFile(withC, {"--steps", "3", "--keep-going"});
    EXPECT_EQ(unread.status, 4);
    const std::vector<std::string> unreadLines = Lines(unread.err);
    ASSERT_GE(unreadLines.size(), 2u);
    EXPECT_EQ(unreadLines[unreadLines.size() - 2], "ошибка: деление на ноль!");
    EXPECT_EQ(unreadLines.back().rfind("teplo-run: слой 1, узел 1: ", 0), 0u) << unreadLines.back();
    EXPECT_NE(unreadLines.back().find("abc"), std::string::npos);
    EXPECT_EQ(unreadLines.back().find("не конечно"), std::string::npos);

    const ProcessResult division = RunFile(Local(kDeltaTFile), {"--steps", "3", "--set", "mu=1/(t-t)"});
    EXPECT_EQ(division.status, 4);
    EXPECT_EQ(division.err, "ошибка: деление на ноль!\n");

    // The implicit scheme solves the layer as a whole: no node is named.
    const ProcessResult solved =
        RunFile(Local(kDeltaTFile), {"--steps", "3", "--set", "sigma=1", "--set", "fi=10^308"});
    EXPECT_EQ(solved.status, 4);
    EXPECT_EQ(Lines(solved.err).back().rfind("teplo-run: слой 1: значение не конечно (переполнение): ", 0), 0u)
        << solved.err;
}

// A byte that would move the cursor, ring or colour the terminal is shown as \xNN.
TEST_P(RunnerStreams, ControlCharactersOfTheFileAreEscaped)
{
    std::string file = Replaced(Local(kDeltaTFile), "f(x,t)=0", "f(x,t)=a");
    file.replace(file.find("=a") + 2, 0, std::string("\0\x07\x1b[31m\tb", 9));
    const ProcessResult run = RunFile(file, {"--steps", "1"});
    EXPECT_EQ(run.status, 6);
    EXPECT_EQ(Lines(run.err).at(0),
              "ошибка: Некорректное задание имени переменной : a\\x00\\x07\\x1b[31m\\x09b (поле f)");
    for (char c : run.err)
        EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\n') << static_cast<int>(c);
}

// A file cut short runs as Open reads it, with one warning; one that Save wrote, none.
TEST_P(RunnerStreams, AFileCutShortIsWarnedOfOnce)
{
    const std::string whole = Local(kDeltaTFile);
    const std::string warning = "teplo-run: предупреждение: ";
    const struct {
        const char* name;
        std::string file;
        std::string said;
    } cases[] = {
        {"cut before [Calculate]", whole.substr(0, whole.find("[Calculate]")),
         "в файле нет раздела [Calculate], возможно, файл обрезан"},
        {"cut inside the last line end", whole.substr(0, whole.size() - 1),
         "последняя строка файла не закончена, возможно, файл обрезан"},
        {"cut after n", whole.substr(0, whole.find("dt=")),
         "файл кончается посреди раздела [Calculate], возможно, он обрезан"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessResult run = RunFile(c.file, {"--steps", "1", "--keep-going"});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(Lines(run.err).at(0), warning + c.said);
        EXPECT_EQ(Count(run.err, warning), 1u);
    }

    // Saved by Save, without [Functions] or [Parametrs]: no warning.
    const std::string saved = folder.File("сохранён.etp");
    ASSERT_EQ(RunFile(whole, {"--save-to", saved}).status, 0);
    const ProcessResult again = Run({saved, "--steps", "1"});
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.err, "");
}

// Of a section headed again only the first is read, [Scheme] and [Exact] as the seven: the run is
// that of the file without the repeats, and one warning names each section, however often headed.
TEST_P(RunnerStreams, ASectionHeadedAgainIsReadByItsFirstHeadingWithAWarning)
{
    const std::string whole = Local(kDeltaTFile);
    const auto warning = [](const std::string& section) {
        return "teplo-run: предупреждение: заголовок [" + section +
               "] в файле повторяется: читается только первый "
               "раздел [" +
               section + "], повторные со строками под ними пропущены";
    };
    const struct {
        const char* name;
        std::string file;
        std::string read;  // what is read of it
        std::vector<std::string> repeated;
    } cases[] = {
        {"an empty [Scheme], then one with sigma", whole + "[Scheme]\r\n[Scheme]\r\nsigma=1\r\n", whole, {"Scheme"}},
        {"[Scheme] thrice",
         whole + Local("[Scheme]\r\nsigma=0#5\r\n[Scheme]\r\nsigma=1\r\n[scheme]\r\nsigma=0\r\n"),
         whole + Local("[Scheme]\r\nsigma=0#5\r\n"),
         {"Scheme"}},
        {"[Exact] twice",
         whole + "[Exact]\r\nU(x,t)=x\r\n[Exact]\r\nU(x,t)=2*x\r\n",
         whole + "[Exact]\r\nU(x,t)=x\r\n",
         {"Exact"}},
        {"[Common] and [Calculate] again",
         whole + "[Calculate]\r\nn=20\r\n[Common]\r\naa=2\r\n",
         whole,
         {"Common", "Calculate"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessResult read = RunFile(c.read, {"--steps", "2"});
        ASSERT_EQ(read.status, 0) << read.err;
        ASSERT_EQ(read.err, "");
        const ProcessResult run = RunFile(c.file, {"--steps", "2"});
        EXPECT_EQ(run.status, 0) << run.err;
        std::vector<std::string> said;
        for (const std::string& section : c.repeated)
            said.push_back(warning(section));
        EXPECT_EQ(Lines(run.err), said);
        EXPECT_EQ(run.out, read.out);
    }
}

// An expression is at most kMaxExpressionSize characters long, blanks aside, from a file or --set.
TEST_P(RunnerStreams, AnExpressionPastTheBoundIsRefusedWithItsMessage)
{
    std::string sum = "x";
    while (sum.size() + 2 <= kMaxExpressionSize)
        sum += "+x";
    const std::string longer = sum + "+x";
    const std::string said = "ошибка: " + std::string(kExpressionTooLong);
    const ProcessResult atTheBound = RunFile(Local(kDeltaTFile), {"--steps", "1", "--set", "fi=" + sum});
    EXPECT_EQ(atTheBound.status, 0) << atTheBound.err.substr(0, 200);

    const ProcessResult set = RunFile(Local(kDeltaTFile), {"--steps", "1", "--set", "fi=" + longer});
    EXPECT_EQ(set.status, 6);
    EXPECT_EQ(Lines(set.err).at(0), said + " (поле fi)");
    const ProcessResult inFile = RunFile(Replaced(Local(kDeltaTFile), "f(x,t)=0", "f(x,t)=" + longer + longer), {});
    EXPECT_EQ(inFile.status, 6);
    EXPECT_EQ(Lines(inFile.err).at(0), said + " (поле f)");
}

// teplo-run-draw found beside teplo-run that is teplo-run itself, by a link or as a copy, is
// refused and named: a hand-over to it would start teplo-run again without end (the processor
// limit ends a build that loops).
TEST_P(RunnerStreams, AHandOverToItselfIsRefused)
{
    const fs::path bin = folder.Path() / "bin";
    fs::create_directory(bin);
    const std::string program = (bin / "teplo-run").string(), draw = (bin / "teplo-run-draw").string();
    fs::copy_file(TEPLO_RUN, program);
    const std::string file = folder.File("стержень.etp");
    test::WriteFileBytes(file, Local(kDeltaTFile));
    const std::string plot = folder.File("кривые.png");
    for (const bool link : {true, false}) {
        SCOPED_TRACE(link ? "a link" : "a copy");
        fs::remove(draw);
        if (link)
            fs::create_symlink(program, draw);
        else
            fs::copy_file(TEPLO_RUN, draw);
        const ProcessResult run = Run({file, "--steps", "1", "--plot", plot}, {}, program, {.cpuSeconds = 10});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err,
                  "teplo-run: " + draw +
                      " — это сам teplo-run, а не программа teplo-run-draw, которая рисует картинки и отчёт\n");
        EXPECT_FALSE(fs::exists(plot));
    }
}

// Both decimal separators: a comma and a point.
INSTANTIATE_TEST_SUITE_P(Locales, RunnerStreams, ::testing::Values(kLocales[0], kLocales[2]),
                         [](const ::testing::TestParamInfo<Locale>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace teplo
