#include "runner/runner.h"

#include "engine/numbers.h"
#include "engine/param_table.h"
#include "experiment/experiment.h"
#include "form/validation.h"
#include "runner/runner_help.h"
#include "temp_folder.h"
#include "text_lines.h"

#include <gtest/gtest.h>

#include <csignal>

#include <cmath>
#include <sstream>

namespace teplo {
namespace {

using test::TempFolder;
using test::WriteFileBytes;

// Both streams are kept apart, since many tests require one of them to be empty.
struct RunResult {
    int status;
    std::string out;
    std::string err;
};

// A rod of length 1 with both ends at 0 and a sine profile; dt small enough to converge.
std::string SineFile(const std::string& extra = "", const std::string& mu = "0")
{
    return "[Common]\r\naa=1\r\nb=0\r\nL=1\r\nf(x,t)=0\r\n[Begin]\r\nu(x,0)=sin(3,14*x/l)\r\n"
           "[GranicaLeft]\r\ntype=0\r\nmu(t)=" +
           mu +
           "\r\n[GranicaRight]\r\ntype=0\r\nnu(t)=0\r\n"
           "[Calculate]\r\nn=10\r\ndt=0,001\r\n" +
           extra;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    // Changes the first occurrence only. A pattern that is not found makes replace throw
    // out_of_range, so a test whose pattern no longer matches SineFile fails instead of running
    // the unchanged file.
    text.replace(text.find(from), from.size(), to);
    return text;
}

std::vector<std::string> Lines(const std::string& text) { return test::Split(text); }

RunResult Command(const std::vector<std::string>& args)
{
    // No factory of results is passed here, so a run that asks for a picture or a report is
    // refused. "1.0" is the version that --version prints.
    std::ostringstream out, err;
    const int status = RunCommand(args, "1.0", out, err);
    return {status, out.str(), err.str()};
}

class Runner : public ::testing::Test {
protected:
    // SineFile is written with decimal commas, and another test may have left a different
    // separator in force.
    void SetUp() override { SetDecimalSeparator(','); }

    // A second call in the same test overwrites case.etp, so a file that has to last between runs
    // needs another name, as out.etp has below.
    RunResult Run(const std::string& contents, std::vector<std::string> args)
    {
        const std::string path = folder.File("case.etp");
        WriteFileBytes(path, contents);
        args.insert(args.begin(), path);
        return Command(args);
    }

    TempFolder folder;
};

// The last layer is printed even when K does not divide its number: with 5 steps and every second
// layer, 5 follows 4.
TEST_F(Runner, PrintsLayerZeroEveryKthAndTheLastInTheShortestExactForm)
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
    // The run reaches t by adding dt step by step, and the rounding of that sum can differ from 5
    // · 0.001. The expected value is added up the same way, because the text is compared digit by
    // digit.
    double t = 0;
    for (int step = 0; step < 5; ++step)
        t += 0.001;
    EXPECT_EQ(lines[34].substr(2, lines[34].find(',', 2) - 2), ShortestForm(t, '.'));
    // The middle node of layer 0 is sin(3.14 * 0.5), the x of node 3 is 3 * 0.1, not 0.3.
    EXPECT_EQ(lines[6], "0,0,5,0.5," + ShortestForm(std::sin(3.14 * 0.5), '.'));
    // The first 25 characters cover step, t, i and all 17 decimals of x. The point is used
    // although the separator in force is a comma, which here divides the columns.
    EXPECT_EQ(lines[4].substr(0, 25), "0,0,3,0.30000000000000004");
}

// --keep-going changes the status and the closing line but not the message about the field: the
// user is still told what was wrong.
TEST_F(Runner, EntriesTheWindowWouldRejectStopTheRunUnlessKeptGoing)
{
    const std::string file = Replaced(SineFile(), "nu(t)=0", "nu(t)=   ");
    const RunResult rejected = Run(file, {"--steps", "2"});
    EXPECT_EQ(rejected.status, kExitRejected);
    EXPECT_EQ(rejected.out, "");
    EXPECT_EQ(rejected.err, "ошибка: Функция не задана. (поле nu)\n"
                            "teplo-run: записи эксперимента отклонены, ничего не вычислено "
                            "(вычислить всё равно: --keep-going)\n");

    const RunResult kept = Run(file, {"--steps", "2", "--keep-going"});
    EXPECT_EQ(kept.status, kExitOk);
    EXPECT_EQ(kept.err, "ошибка: Функция не задана. (поле nu)\n");
    // Layers 0, 1 and 2 are printed, so the blank function did not stop the steps.
    EXPECT_EQ(Lines(kept.out).size(), 1u + 3 * 11);
}

TEST_F(Runner, RejectionsNameWhatWasWrong)
{
    struct Case {
        std::string file;
        std::vector<std::string> args;
        std::string err;
        std::size_t lines = 2;  // with the last, that nothing was computed
    };
    const std::string sectionsLine = "teplo-run: в файле нет ни одного из разделов эксперимента ([Common], [Begin], "
                                     "[GranicaLeft], [GranicaRight], [Calculate], [Functions], [Parametrs])\n";
    const std::vector<Case> cases = {
        {"Просто текст\r\nбез разделов\r\n", {}, sectionsLine},
        {Replaced(SineFile(), "aa=1", "aa=0.5"),
         {},
         "teplo-run: [Common] aa=\"0.5\": не читается как число с десятичным разделителем ',', взято значение "
         "по умолчанию \"1\"\n"},
        {Replaced(SineFile(), "b=0", "b=" + std::string(1 << 20, '7')),
         {},
         "teplo-run: [Common] b=\"" + std::string(40, '7') + "…\": не читается как число"},
        {Replaced(SineFile(), "n=10", "n=ten"),
         {},
         "teplo-run: [Calculate] n=\"ten\": не читается как целое число, взято значение по умолчанию \"1\"\n"},
        {Replaced(SineFile(), "GranicaRight]\r\ntype=0", "GranicaRight]\r\ntype=7"),
         {},
         "teplo-run: [GranicaRight] type=7: вид граничного условия должен быть 0, 1 или 2, условие этого конца не "
         "прочитано\n"},
        {SineFile(),
         {"--set", "dt=0.001"},
         "Ошибка: Недопустимое значение приращения времени при расчете. Исправьте, пожалуйста. (поле dt)\n"
         "teplo-run: --set dt=\"0.001\": не читается как число с десятичным разделителем ','\n",
         3},
        {SineFile(),
         {"--set", "c=1,5"},
         "teplo-run: --set c: это не поле, и ни одна функция эксперимента не использует параметр c (поля: aa, b, "
         "L, n, dt, T, m, sigma, k0, h0, kL, hL, f, fi, mu, nu, Q0, QL, exact)\n"},
        {Replaced(SineFile(), "u(x,0)=sin(3,14*x/l)", "u(x,0)=c*x"),
         {"--set", "c=abc"},
         std::string("Ошибка: ") + "Заданное значение параметра не допустимо (значение должно представляться "
                                   "действительным числом). Исправьте пожалуйста. (параметр c)\n"},
    };
    for (const Case& c : cases) {
        const RunResult result = Run(c.file, c.args);
        EXPECT_EQ(result.status, kExitRejected) << c.err;
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(Lines(result.err).size(), c.lines) << result.err.substr(0, 1000);
        EXPECT_LT(result.err.size(), 1000u);
        EXPECT_EQ(result.err.substr(0, c.err.size()), c.err);
    }
}

TEST_F(Runner, TooLargeRComputesNothing)
{
    const RunResult result = Run(Replaced(SineFile(), "dt=0,001", "dt=0,006"), {"--steps", "3"});  // r = 0.6
    EXPECT_EQ(result.status, kExitConvergence);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "Ошибка: При заданных значениях параметров расчета величина коэффициента сходимости "
                          "численного метода (r) превысила пороговое значение 0,5. Метод сходится при r < 0,5. "
                          "Измените параметры расчета, пожалуйста.\n");
}

// r = 0,6 on n = 10: refused by the explicit scheme, taken by σ = 0,5, refused again by σ = 0,25
// only from its own threshold r* = 1 on.
TEST_F(Runner, TheWeightOfTheSchemeDecidesTheRefusalOfR)
{
    // The weighted scheme is stable up to r* = 1 / (2(1 − 2σ)) while σ is below 0.5, and without a
    // limit from 0.5 on. That gives 0.5 for σ = 0 and 1 / (2 · 0.5) = 1 for σ = 0.25, so r = 0.6
    // passes with both weights tried here.
    const std::string file = Replaced(SineFile(), "dt=0,001", "dt=0,006");
    const RunResult weighted = Run(file, {"--steps", "3", "--set", "sigma=0,5"});
    EXPECT_EQ(weighted.status, kExitOk) << weighted.err;
    EXPECT_EQ(Lines(weighted.out).size(), 1u + 4 * 11);
    EXPECT_EQ(Run(file, {"--steps", "3", "--set", "sigma=0,25"}).status, kExitOk);

    // dt = 0.011 gives r = 0.011 / 0.01 = 1.1, just past the limit of 1.
    const RunResult refused = Run(Replaced(SineFile(), "dt=0,001", "dt=0,011"), {"--set", "sigma=0,25"});
    EXPECT_EQ(refused.status, kExitConvergence);
    EXPECT_NE(refused.err.find("пороговое значение 1. Метод сходится при r < 1."), std::string::npos) << refused.err;

    const RunResult bad = Run(SineFile(), {"--set", "sigma=1,5"});
    EXPECT_EQ(bad.status, kExitRejected);
    EXPECT_EQ(Lines(bad.err).front(), "Ошибка: Недопустимое значение веса σ разностной схемы (допустимы значения "
                                      "от 0 до 1). Исправьте, пожалуйста. (поле sigma)");
    // The same kind of mistake made in the file is reported by section and key. The default 0 is
    // taken, and the run is still rejected rather than computed with a weight nobody asked for.
    const RunResult unread = Run(SineFile("[Scheme]\r\nsigma=2\r\n"), {});
    EXPECT_EQ(unread.status, kExitRejected);
    EXPECT_EQ(Lines(unread.err).front(),
              "teplo-run: [Scheme] sigma=\"2\": вне допустимых значений, взято значение по умолчанию \"0\"");
}

// Allowed, an unstable run computes where status 3 would stop it, and ends at the layer that
// grows past 10⁶ times the initial layer's largest |u|, printed last, with status 7.
TEST_F(Runner, AnUnstableRunAllowedEndsAtTheGrowthGuard)
{
    const std::string file = Replaced(SineFile(), "dt=0,001", "dt=0,006");  // r = 0,6
    for (const auto& [contents, args] :
         {std::pair{file, std::vector<std::string>{"--until", "10", "--every", "1000", "--unstable"}},
          std::pair{file + "[Scheme]\r\nunstable=1\r\n",
                    std::vector<std::string>{"--until", "10", "--every", "1000"}}}) {
        const RunResult result = Run(contents, args);
        EXPECT_EQ(result.status, kExitUnstable);
        EXPECT_EQ(result.err, "предупреждение: Решение неограниченно растёт: схема неустойчива при r = 0,6\n");
        const std::vector<std::string> lines = Lines(result.out);
        ASSERT_EQ(lines.size(), 1u + 2 * 11);  // layer 0 and the last
        double largest = 0;
        for (std::size_t k = 12; k < lines.size(); ++k)
            largest = std::max(largest, std::abs(std::stod(lines[k].substr(lines[k].rfind(',') + 1))));
        EXPECT_GT(largest, 1e6 * std::sin(3.14 * 0.5));
        EXPECT_LT(largest, 1e8);
    }
    EXPECT_EQ(Run(file, {"--steps", "5", "--unstable"}).status, kExitOk);  // not grown yet
}

TEST_F(Runner, AnEvaluationCodeEndsTheRunWithTheCaptionSaidOnce)
{
    // mu is the value at the left end. Layer 0 comes from the initial profile and is printed; the
    // division by zero is met when the first step asks for mu.
    const RunResult result = Run(SineFile("", "1/(t-t)"), {"--steps", "3"});
    EXPECT_EQ(result.status, kExitCode);
    EXPECT_EQ(result.err, "ошибка: деление на ноль!\n");
    EXPECT_EQ(Lines(result.out).size(), 1u + 11);  // layer 0 only
}

TEST_F(Runner, AFailureOfTheInitialLayerEndsWithItsText)
{
    const std::string file = Replaced(SineFile("[Parametrs]\r\nc=abc\r\n"), "u(x,0)=sin(3,14*x/l)", "u(x,0)=c*x");
    // The checks made before the run catch the unreadable parameter. Only with --keep-going does
    // the initial layer get to evaluate c*x and fail there, with another status.
    EXPECT_EQ(Run(file, {}).status, kExitRejected);
    const RunResult result = Run(file, {"--keep-going"});
    EXPECT_EQ(result.status, kExitFailure);
    const auto lines = Lines(result.err);
    ASSERT_GE(lines.size(), 2u);
    // Every function's check reads the whole table, so f, which names no parameter, reports first.
    EXPECT_EQ(lines[0], "ошибка: Некорректно заданы значения параметров. (поле f)");
    // The last line has to quote the value itself, so the user can find it in the file.
    EXPECT_NE(lines.back().find("abc"), std::string::npos) << result.err;
}

TEST_F(Runner, AZeroTimeStepEndsAnUntilRunAtItsFirstStep)
{
    // Steps of 0 would never reach t = 1, so the run has to end by itself at the first step, with
    // the status and caption of an evaluation code and after printing layer 0.
    const RunResult result = Run(SineFile(), {"--set", "dt=0", "--until", "1"});
    EXPECT_EQ(result.status, kExitCode);
    EXPECT_EQ(result.err, "ошибка: деление на ноль!\n");
    EXPECT_EQ(Lines(result.out).size(), 1u + 11);
}

TEST_F(Runner, SaveToWritesTheOpenedExperimentWithItsSettings)
{
    const std::string out = folder.File("out.etp");
    // A file that already holds a foreign section: saving has to keep it and put the experiment's
    // sections after it.
    WriteFileBytes(out, "[Notes]\r\nkeep=1\r\n");
    ASSERT_EQ(Run(SineFile(), {"--save-to", out, "--set", "b=0,5"}).status, kExitOk);
    const std::string saved = test::ReadFileBytes(out);
    EXPECT_EQ(saved.rfind("[Notes]\r\nkeep=1\r\n[Common]\r\naa=1\r\nb=0,5\r\nL=1\r\n", 0), 0u) << saved;
    // The initial profile is written back with blanks between its parts, so the saved text differs
    // from the one opened though it means the same.
    EXPECT_NE(saved.find("u(x,0)=sin ( 3,14 * x / l )\r\n"), std::string::npos) << saved;

    // The setting is now in the file, so a run without --set has to print what the original prints
    // with it.
    const RunResult again = Command({out});
    EXPECT_EQ(again.status, kExitOk);
    EXPECT_EQ(again.out, Run(SineFile(), {"--set", "b=0,5"}).out);
}

TEST_F(Runner, ARejectedExperimentIsNotSaved)
{
    const std::string out = folder.File("out.etp");
    WriteFileBytes(out, "[Notes]\r\nkeep=1\r\n");
    // The entries are checked before anything is written, so a refused run leaves the existing
    // file as it was, byte for byte.
    EXPECT_EQ(Run(SineFile(), {"--save-to", out, "--set", "f=sin("}).status, kExitRejected);
    EXPECT_EQ(test::ReadFileBytes(out), "[Notes]\r\nkeep=1\r\n");
}

TEST_F(Runner, AMissingFileIsAClearFailure)
{
    // Command is called directly because Run would create the file. The status is that of a bad
    // argument, but the usage is not printed.
    const RunResult result = Command({folder.File("none.etp")});
    EXPECT_EQ(result.status, kExitUsage);
    EXPECT_EQ(result.err, "teplo-run: файл не найден: " + folder.File("none.etp") + "\n");
    EXPECT_EQ(result.out, "");
}

// What the run tells the results it makes, and what they make of the run.
class RecordedResults final : public RunResults {
public:
    // Kept outside the object that fills it: RunCommand receives that object through a unique_ptr,
    // and the test reads the log after the call. The log therefore has to outlive the run.
    struct Log {
        // Raised by the factory in RunWith, not by the constructor here.
        int made = 0;
        bool prepared = false;
        std::vector<std::pair<long long, bool>> layers;  // step, printed
        std::vector<double> lastU;                       // of the last layer told
        bool written = false;
        // Negative until something is written, so it cannot be mistaken for the time of a real
        // layer.
        double writtenT = -1;
        std::size_t studyRows = 0;  // of the study written
    };

    // The two flags choose which step reports failure, so one class plays both the results that
    // work and those that do not.
    RecordedResults(Log& log, bool prepares, bool writes) : log_(log), prepares_(prepares), writes_(writes) {}

    // Returning false has to stop the run before its first layer. The reason is written here, and
    // the tests check that the run adds nothing to it.
    bool Prepare(std::ostream& err) override
    {
        log_.prepared = true;
        if (!prepares_)
            err << "cannot prepare\n";
        return prepares_;
    }

    void Layer(long long step, const TExperiment& experiment, bool printed, std::span<const double>) override
    {
        log_.layers.emplace_back(step, printed);
        log_.lastU.clear();
        for (std::int32_t i = 0; i < experiment.GetCount(); ++i)
            log_.lastU.push_back(experiment.GetCur(i));
    }

    // The call is logged even when it is set to fail, so written means that the run asked for the
    // files, not that they were made.
    bool Write(const TExperiment& experiment, const EntryBoxes&, const ParamTable&, std::ostream& err) override
    {
        log_.written = true;
        log_.writtenT = experiment.t();
        if (!writes_)
            err << "cannot write\n";
        return writes_;
    }

    // The counterpart of Write for a convergence study, which has a table of levels to pass on;
    // only its number of rows is kept.
    bool WriteStudy(const StudyResult& study, const TExperiment&, const EntryBoxes&, const ParamTable&,
                    std::ostream& err) override
    {
        log_.written = true;
        log_.studyRows = study.rows.size();
        if (!writes_)
            err << "cannot write\n";
        return writes_;
    }

private:
    Log& log_;
    bool prepares_, writes_;
};

class RunnerResults : public Runner {
protected:
    RunResult RunWith(const std::string& contents, std::vector<std::string> args, bool prepares = true,
                      bool writes = true)
    {
        const std::string path = folder.File("case.etp");
        WriteFileBytes(path, contents);
        args.insert(args.begin(), path);
        std::ostringstream out, err;
        // The lambda holds references to log and to this function's arguments, which is enough
        // because it is called while RunCommand runs.
        const int status = RunCommand(args, "1.0", out, err, [&](const RunOptions& options) {
            ++log.made;
            // The options have to reach the factory as parsed, so a test using RunWith must pass
            // --plot p.svg.
            EXPECT_EQ(options.plot, "p.svg");
            return std::make_unique<RecordedResults>(log, prepares, writes);
        });
        return {status, out.str(), err.str()};
    }

    // Shared by all RunWith calls of one test and not cleared between them: made keeps counting,
    // and written stays true once set.
    RecordedResults::Log log;
};

TEST_F(RunnerResults, AreToldEveryLayerComputedAndWhichArePrintedThenWritten)
{
    const RunResult result = RunWith(SineFile(), {"--steps", "5", "--every", "2", "--plot", "p.svg"});
    EXPECT_EQ(result.status, kExitOk);
    EXPECT_EQ(result.err, "");
    // Asking for a picture must not change the CSV by a single byte.
    EXPECT_EQ(result.out, Run(SineFile(), {"--steps", "5", "--every", "2"}).out);
    EXPECT_EQ(log.made, 1);
    EXPECT_TRUE(log.prepared);
    // Layers 1 and 3 are told but not printed, so results can use more layers than the table
    // shows. Layer 5 is marked printed as the last, although 2 does not divide it.
    const std::vector<std::pair<long long, bool>> expected = {{0, true},  {1, false}, {2, true},
                                                              {3, false}, {4, true},  {5, true}};
    EXPECT_EQ(log.layers, expected);
    // Told of the layer as the CSV prints it, written at the end of the run.
    const std::vector<std::string> lines = Lines(result.out);
    ASSERT_EQ(log.lastU.size(), 11u);
    for (std::size_t i = 0; i < 11; ++i) {
        // The last 11 lines are the last layer, node by node.
        const std::string& row = lines[lines.size() - 11 + i];
        EXPECT_EQ(ShortestForm(log.lastU[i], '.'), row.substr(row.rfind(',') + 1)) << row;
    }
    EXPECT_TRUE(log.written);
    // Five additions of 0.001 may miss 0.005 in the last bits, so this comparison allows a few
    // units there.
    EXPECT_DOUBLE_EQ(log.writtenT, 0.005);
}

TEST_F(RunnerResults, ThatCannotBePreparedOrWrittenEndWithStatusTwo)
{
    // This run has to come first: the checks that no layer was told and nothing was written would
    // fail on a log the second run had already filled.
    const RunResult unprepared = RunWith(SineFile(), {"--steps", "3", "--plot", "p.svg"}, false);
    EXPECT_EQ(unprepared.status, kExitUsage);
    EXPECT_EQ(unprepared.err, "cannot prepare\n");
    EXPECT_EQ(unprepared.out, "");  // nothing computed
    EXPECT_TRUE(log.layers.empty());
    EXPECT_FALSE(log.written);

    const RunResult unwritten = RunWith(SineFile(), {"--steps", "3", "--plot", "p.svg"}, true, false);
    EXPECT_EQ(unwritten.status, kExitUsage);
    EXPECT_EQ(unwritten.err, "cannot write\n");
    // The pictures are written after the last layer, so a failure there finds all four layers
    // already printed, and only the status and stderr show it.
    EXPECT_EQ(Lines(unwritten.out).size(), 1u + 4 * 11);
}

TEST_F(RunnerResults, AreNotWrittenOfARunThatFailsNorMadeForOneThatDoesNotStart)
{
    const RunResult failed = RunWith(SineFile("", "1/(t-t)"), {"--steps", "3", "--plot", "p.svg"});
    EXPECT_EQ(failed.status, kExitCode);
    EXPECT_EQ(failed.err, "ошибка: деление на ноль!\nteplo-run: вычисление не завершено, не записаны: p.svg\n");
    EXPECT_EQ(log.made, 1);
    EXPECT_FALSE(log.written);

    // Rejected entries and too large an r compute nothing, and no results are made for them.
    EXPECT_EQ(RunWith(SineFile(), {"--steps", "3", "--plot", "p.svg", "--set", "f=sin("}).status, kExitRejected);
    EXPECT_EQ(RunWith(SineFile(), {"--steps", "3", "--plot", "p.svg", "--set", "dt=0,006"}).status, kExitConvergence);
    EXPECT_EQ(log.made, 1);

    // Nothing that could write them: said, and nothing computed.
    const RunResult none = Run(SineFile(), {"--steps", "3", "--map", "m.png", "--report", "r.pdf"});
    EXPECT_EQ(none.status, kExitUsage);
    EXPECT_EQ(none.err, "teplo-run: эта сборка не записывает картинки и отчёт: m.png, r.pdf\n");
    EXPECT_EQ(none.out, "");
}

TEST(RunnerOptions, EachBadArgumentIsNamedWithWhatWasExpected)
{
    // A missing value, an empty one and a wrong one end in different words. The argument after
    // --steps is taken as its value even when it starts with a dash, so -5 is called too small and
    // not an unknown option. A picture's type is judged by the end of the name, which is why
    // map.png/x is refused.
    const std::vector<std::pair<std::vector<std::string>, std::string>> bad = {
        {{}, "не задан файл эксперимента ФАЙЛ.etp"},
        {{"a.etp", "b.etp"}, "лишний аргумент b.etp: файл эксперимента уже задан (a.etp)"},
        {{"a.etp", "--steps"}, "--steps: нужно целое число не меньше 0, значение не задано"},
        {{"a.etp", "--steps", "-5"}, "--steps: нужно целое число не меньше 0, задано -5"},
        {{"a.etp", "--steps", "abc"}, "--steps: нужно целое число не меньше 0, задано abc"},
        {{"a.etp", "--steps=2x"}, "--steps: нужно целое число не меньше 0, задано 2x"},
        {{"a.etp", "--steps="}, "--steps: нужно целое число не меньше 0, задана пустая строка"},
        {{"a.etp", "--every", "0"}, "--every: нужно целое число не меньше 1, задано 0"},
        {{"a.etp", "--until", "-1"}, "--until: нужно число не меньше 0 (с точкой или запятой), задано -1"},
        {{"a.etp", "--until", "1..5"}, "--until: нужно число не меньше 0 (с точкой или запятой), задано 1..5"},
        {{"a.etp", "--set", "dt"}, "--set: нужно ИМЯ=ЗНАЧЕНИЕ с непустым именем, задано dt"},
        {{"a.etp", "--set", "=1"}, "--set: нужно ИМЯ=ЗНАЧЕНИЕ с непустым именем, задано =1"},
        {{"a.etp", "--save-to", ""}, "--save-to: нужно имя файла, задана пустая строка"},
        {{"a.etp", "--keep-going=yes"}, "--keep-going: значение не нужно, задано yes"},
        {{"a.etp", "--plot", "plot.jpg"}, "--plot: нужно имя файла .png или .svg, задано plot.jpg"},
        {{"a.etp", "--plot", "png"}, "--plot: нужно имя файла .png или .svg, задано png"},
        {{"a.etp", "--map", "map.png/x"}, "--map: нужно имя файла .png или .svg, задано map.png/x"},
        {{"a.etp", "--map="}, "--map: нужно имя файла .png или .svg, задана пустая строка"},
        {{"a.etp", "--report", "report.png"}, "--report: нужно имя файла .pdf, задано report.png"},
        {{"a.etp", "--report", "a.pdf", "--report", "b.pdf"}, "--report: задан дважды"},
        {{"a.etp", "--bogus"}, "неизвестный параметр --bogus"},
        {{"a.etp", "-x"}, "неизвестный параметр -x"},
        {{"a.etp", "--steps", "1", "--steps", "2"}, "--steps: задан дважды"},
        {{"a.etp", "--steps", "1", "--until", "2"}, "--until и --steps вместе не задаются: нужно одно из двух"},
    };
    for (const auto& [args, error] : bad) {
        RunOptions options;
        // Checked twice: the parser returns the bare message, and the command puts the program's
        // name before it and the usage with a hint after it. No a.etp exists, so the arguments
        // have to be refused before the file is looked for.
        EXPECT_EQ(ParseRunOptions(args, options), error) << ::testing::PrintToString(args);
        const RunResult result = Command(args);
        EXPECT_EQ(result.status, kExitUsage);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "teplo-run: " + error + "\n" + RunUsage() + "\nПодробнее: teplo-run --help\n");
    }
}

TEST(RunnerOptions, GoodArgumentsInEitherForm)
{
    RunOptions options;
    // A setting is split at its first equals sign, so c=1=2 gives c the value 1=2, and --set=f=
    // gives f an empty value. The file may stand among the options, and --until takes a comma here
    // and a point further down.
    ASSERT_EQ(ParseRunOptions({"--every", "3", "--set", "c=1=2", "a.etp", "--until=0,25", "--set=f=", "--keep-going",
                               "--save-to", "o.etp"},
                              options),
              std::nullopt);
    EXPECT_EQ(options.file, "a.etp");
    // Not given differs from 0, which is a valid number of steps that prints layer 0 alone.
    EXPECT_EQ(options.steps, std::nullopt);
    EXPECT_EQ(options.until, 0.25);
    EXPECT_EQ(options.every, 3);
    EXPECT_EQ(options.settings, (std::vector<EntrySetting>{{"c", "1=2"}, {"f", ""}}));
    EXPECT_TRUE(options.keepGoing);
    EXPECT_EQ(options.saveTo, "o.etp");

    EXPECT_FALSE(options.WantsResults());

    RunOptions pictures;
    // The ending is recognised in any case, while the name is kept as it was typed.
    ASSERT_EQ(ParseRunOptions({"a.etp", "--plot=Кривые.SVG", "--map", "карта.Png", "--report", "отчёт.PDF"}, pictures),
              std::nullopt);
    EXPECT_EQ(pictures.plot, "Кривые.SVG");
    EXPECT_EQ(pictures.map, "карта.Png");
    EXPECT_EQ(pictures.report, "отчёт.PDF");
    EXPECT_TRUE(pictures.WantsResults());
    // Each of the three options has to be enough by itself for results to be wanted.
    for (const char* one : {"--plot=a.png", "--map=a.svg", "--report=a.pdf"}) {
        RunOptions single;
        ASSERT_EQ(ParseRunOptions({"a.etp", one}, single), std::nullopt);
        EXPECT_TRUE(single.WantsResults()) << one;
    }

    RunOptions dashed;
    // After "--" an argument that starts with a dash is a file name and not an option.
    ASSERT_EQ(ParseRunOptions({"--steps", "0", "--", "-a.etp"}, dashed), std::nullopt);
    EXPECT_EQ(dashed.file, "-a.etp");
    EXPECT_EQ(dashed.steps, 0);
    RunOptions point;
    ASSERT_EQ(ParseRunOptions({"a.etp", "--until", "1.5e-3"}, point), std::nullopt);
    EXPECT_EQ(point.until, 1.5e-3);
}

TEST(RunnerOptions, HelpAndVersionAnswerWhereTheyStand)
{
    // Parsing ends at the request for help, so the bad --steps and the second file after it are
    // never complained of.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"-h"}, {"-h", "--steps", "x"}, {"a.etp", "--help", "b.etp"}}) {
        RunOptions options;
        EXPECT_EQ(ParseRunOptions(args, options), std::nullopt) << ::testing::PrintToString(args);
        EXPECT_EQ(options.request, RunOptions::Request::Help);
    }
    RunOptions late;
    // A mistake that stands before -h is met first and wins.
    EXPECT_EQ(ParseRunOptions({"--steps", "x", "-h"}, late), "--steps: нужно целое число не меньше 0, задано x");

    const RunResult version = Command({"--version"});
    EXPECT_EQ(version.status, kExitOk);
    EXPECT_EQ(version.out, "teplo-run 1.0\n");
}

TEST(RunnerHelp, StartsWithTheUsageAndCoversEveryOptionAndStatus)
{
    SetDecimalSeparator(',');
    const RunResult result = Command({"-h"});
    EXPECT_EQ(result.status, kExitOk);
    EXPECT_EQ(result.err, "");
    const std::string& help = result.out;
    EXPECT_EQ(help.rfind(RunUsage() + "\n", 0), 0u);
    EXPECT_EQ(RunUsage().rfind("Использование: teplo-run ФАЙЛ.etp [--steps N] [--until T] [--every K] "
                               "[--set ИМЯ=ЗНАЧЕНИЕ]... [--keep-going] [--save-to ВЫХОД.etp]",
                               0),
              0u);
    for (const RunOption& option : RunOptionTable())
        EXPECT_NE(help.find("  " + std::string(option.alias.empty() ? option.name : option.alias)), std::string::npos)
            << option.name;
    for (int status : {kExitOk, kExitUsage, kExitConvergence, kExitCode, kExitFailure, kExitRejected, kExitUnstable,
                       kExitSignal + SIGINT, kExitSignal + SIGTERM})
        EXPECT_NE(help.find("\n  " + std::to_string(status) + "  "), std::string::npos) << status;
    EXPECT_NE(help.find("step,t,i,x,u"), std::string::npos);
    EXPECT_NE(help.find("Сейчас: ','."), std::string::npos);
    EXPECT_NE(help.find("Примеры:\n  teplo-run"), std::string::npos);
    // Below the usage line nothing is wider than a terminal of 100 columns.
    const std::vector<std::string> lines = Lines(help);
    for (std::size_t k = 1; k < lines.size(); ++k) {
        std::size_t width = 0;
        for (unsigned char c : lines[k])
            width += (c & 0xC0) != 0x80;
        EXPECT_LE(width, 100u) << lines[k];
    }
}

TEST(RunnerSettings, AreTypedIntoTheirBoxesOrCells)
{
    SetDecimalSeparator(',');
    PlainEntryBoxes boxes;
    PlainParamTable params;
    InitParamTable(params);
    boxes.SetDeltaTMode(true);
    const std::vector<EntrySetting> unreadable =
        TypeSettings({{"L", "2,5"}, {"T", "1"}, {"f", "c*x"}, {"c", "3"}, {"d", "x"}, {"c", "4"}}, boxes, params);
    EXPECT_EQ(boxes.Text(Box::EditL), "2,5");
    EXPECT_EQ(boxes.Text(Box::EditT), "1");
    EXPECT_FALSE(boxes.DeltaTMode());
    EXPECT_EQ(boxes.Text(Box::cmbf), "c*x");
    ASSERT_EQ(params.ColCount(), 3);  // the empty column taken by c, d added
    EXPECT_EQ(params.Cell(1, 0), "c");
    EXPECT_EQ(params.Cell(1, 1), "4");
    EXPECT_EQ(params.Cell(2, 0), "d");
    EXPECT_EQ(params.Cell(2, 1), GridResetValue());
    EXPECT_EQ(unreadable, (std::vector<EntrySetting>{{"d", "x"}}));

    TypeSettings({{"dt", "0,01"}}, boxes, params);
    EXPECT_TRUE(boxes.DeltaTMode());
}

TEST(RunnerSettings, UnusedParametersAreThoseNoFunctionNames)
{
    SetDecimalSeparator(',');
    PlainParamTable params;
    InitParamTable(params);
    TExperiment experiment(params);
    ASSERT_EQ(experiment.SetFuncF("c*x+sin(t)"), "");
    ASSERT_EQ(experiment.SetFuncQL("d"), "");
    EXPECT_EQ(UnusedParameters(
                  {{"c", "1"}, {"d", "1"}, {"L", "1"}, {"x", "1"}, {"sin", "1"}, {"2", "1"}, {"C", "1"}, {"C", "2"}},
                  experiment),
              (std::vector<std::string>{"x", "sin", "2", "C"}));
}

}  // namespace
}  // namespace teplo
