// teplo-run as a script meets it: a whole process, its locale from the environment.
#include "engine/numbers.h"
#include "engine/param_table.h"
#include "experiment/experiment.h"
#include "form/experiment_session.h"
#include "form/ini_document.h"
#include "text_lines.h"
#include "whole_process.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <sstream>

namespace teplo {
namespace {

using test::ProcessResult;

// Checks what teplo-run promises on its command line: the exit status, the CSV on stdout and the
// messages on stderr, for help, bad arguments, rejected entries, --until, --set and a run that
// fails midway. The experiment texts carry '#' where the decimal separator belongs, so they go
// through Local before a run; the text returned here still has its '#'. Expected CSV is not
// stored: it comes from a second run of an equivalent file or option, or, for the round trip, from
// a TExperiment stepped inside the test. Lines, Fields and Layers cut the output down to the
// values compared.
std::string TModeFile() { return Replaced(std::string(kDeltaTFile), "dt=0#001", "T=0#01\r\nm=10"); }

std::vector<std::string> Lines(const std::string& text) { return test::Split(text); }
std::vector<std::string> Fields(const std::string& line) { return test::Split(line, ','); }

// Reads with from_chars, which ignores the locale and takes only a point, so a comma in the CSV
// fails here under any locale. The end pointer must reach the end of the text: "0.5x" would parse
// as 0.5 but is reported. A failure does not stop the caller, which goes on with whatever value
// holds, 0 if nothing was parsed.
double ReadDouble(const std::string& text)
{
    double value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_TRUE(ec == std::errc() && ptr == text.data() + text.size()) << text;
    return value;
}

// The step and t of every layer printed, in order.
std::vector<std::pair<long long, double>> Layers(const std::string& csv)
{
    std::vector<std::pair<long long, double>> layers;
    const std::vector<std::string> lines = Lines(csv);
    // Starts at 1 to skip the header; output that is empty or only a header gives no layers.
    for (std::size_t k = 1; k < lines.size(); ++k) {
        const std::vector<std::string> fields = Fields(lines[k]);
        // Column 2 is the node number i, and node 0 occurs once in a layer, so one row stands for
        // the whole layer. A row with fewer than three fields makes at() throw instead of being
        // passed over.
        if (fields.at(2) == "0")
            layers.emplace_back(std::stoll(fields[0]), ReadDouble(fields[1]));
    }
    return layers;
}

TEST_P(WholeProcess, HelpInRussianWithTheUsageFirstAndTheSeparatorInForce)
{
    const ProcessResult help = Run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    // rfind with position 0 can match only at the very start, so this is a "begins with" test:
    // nothing may be printed before the usage.
    EXPECT_EQ(help.out.rfind("Использование: teplo-run ФАЙЛ.etp [--steps N] [--until T]", 0), 0u) << help.out;
    // The help names the separator of the locale the process runs in, so this text differs between
    // the instantiations.
    EXPECT_NE(help.out.find(std::string("Сейчас: '") + Separator() + "'."), std::string::npos);
    for (const char* part : {"--steps N", "--until T", "--every K", "--set ИМЯ=ЗНАЧЕНИЕ", "--keep-going",
                             "--save-to ВЫХОД.etp", "--plot ГРАФИК.png", "--map КАРТА.png", "--report ОТЧЁТ.pdf",
                             "-h, --help", "--version", "step,t,i,x,u", "\n  6  ", "Примеры:", "--convergence K",
                             "--refine ПРАВИЛО", "level,n,h,dt,layers,err_max,err_l2,ratio,order", "err = u − U"})
        EXPECT_NE(help.out.find(part), std::string::npos) << part;

    const ProcessResult shortHelp = Run({"-h"});
    EXPECT_EQ(shortHelp.status, 0);
    EXPECT_EQ(shortHelp.out, help.out);

    const ProcessResult version = Run({"--version"});
    EXPECT_EQ(version.status, 0);
    // The version is joined by literal concatenation, so TEPLO_VERSION has to be defined as a
    // quoted string.
    EXPECT_EQ(version.out, "teplo-run " TEPLO_VERSION "\n");
}

TEST_P(WholeProcess, EachBadArgumentIsNamedWithWhatWasExpected)
{
    const std::string file = folder.File("case.etp");
    // The file itself is a valid experiment, so in the cases that use it only the arguments can be
    // the cause of the refusal.
    test::WriteFileBytes(file, Local(kDeltaTFile));
    // Each pair holds the arguments and the first stderr line without its "teplo-run: " prefix.
    // The message repeats the offending value as typed, or says that none was given when the
    // option comes last.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{file, "--every", "0"}, "--every: нужно целое число не меньше 1, задано 0"},
        {{file, "--steps", "-5"}, "--steps: нужно целое число не меньше 0, задано -5"},
        {{file, "--steps", "abc"}, "--steps: нужно целое число не меньше 0, задано abc"},
        {{file, "--steps"}, "--steps: нужно целое число не меньше 0, значение не задано"},
        {{file, "--until", "soon"}, "--until: нужно число не меньше 0 (с точкой или запятой), задано soon"},
        {{file, "--set", "dt"}, "--set: нужно ИМЯ=ЗНАЧЕНИЕ с непустым именем, задано dt"},
        {{file, "--bogus"}, "неизвестный параметр --bogus"},
        {{file, "--plot", "кривые.jpg"}, "--plot: нужно имя файла .png или .svg, задано кривые.jpg"},
        {{file, "--report", "отчёт.png"}, "--report: нужно имя файла .pdf, задано отчёт.png"},
        {{file, "--steps", "2", "--until", "1"}, "--until и --steps вместе не задаются: нужно одно из двух"},
        {{file, file}, "лишний аргумент " + file + ": файл эксперимента уже задан (" + file + ")"},
        {{"--steps", "2"}, "не задан файл эксперимента ФАЙЛ.etp"},
        {{folder.File("none.etp")}, "файл не найден: " + folder.File("none.etp")},
    };
    for (const auto& [args, error] : cases) {
        const ProcessResult result = Run(args);
        EXPECT_EQ(result.status, 2) << error;
        EXPECT_EQ(result.out, "");
        const std::vector<std::string> lines = Lines(result.err);
        // Guards lines[0] below; being an ASSERT, it ends the whole test, and the remaining cases
        // are not tried.
        ASSERT_FALSE(lines.empty()) << error;
        EXPECT_EQ(lines[0], "teplo-run: " + error);
        // An argument error shows the usage; a missing file does not need it.
        if (lines.size() > 1) {
            EXPECT_EQ(lines[1].rfind("Использование: teplo-run", 0), 0u);
        }
    }
}

TEST_P(WholeProcess, RejectedEntriesEndWithStatusSixUnlessKeptGoing)
{
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::string> args;
        std::string said;    // the first line on stderr
        int keptGoing;       // the status with --keep-going
        std::string asFile;  // what the kept-going run computes, when it is computed
    };
    const std::string other = Local(kDeltaTFile, OtherSeparator());
    const std::string otherDt = Local("0#001", OtherSeparator());
    const std::vector<Case> cases = {
        {"saved under the other separator",
         other,
         {"--steps", "2"},
         "teplo-run: [Calculate] dt=\"" + otherDt + "\": не читается как число с десятичным разделителем '" +
             Separator() + "', взято значение по умолчанию \"" + Local("0#3") + "\"",
         3,
         ""},
        {"f that does not compile",
         Replaced(Local(kDeltaTFile), "f(x,t)=0", "f(x,t)=sin(x"),
         {"--steps", "2"},
         "ошибка: Недопустимая расстановка скобок в выражении. (поле f)",
         0,
         Replaced(Local(kDeltaTFile), "f(x,t)=0", Local("f(x,t)=0#6"))},
        {"no experiment in the text",
         "Список покупок:\nхлеб\nмолоко\n",
         {"--steps", "2"},
         "teplo-run: в файле нет ни одного из разделов эксперимента ([Common], [Begin], [GranicaLeft], "
         "[GranicaRight], [Calculate], [Functions], [Parametrs])",
         0,
         ""},
        // The slot keeps what it had, the new window's 0,6.
        {"--set of a function with an error",
         Local(kDeltaTFile),
         {"--steps", "2", "--set", "mu=1/(t"},
         "ошибка: Недопустимая расстановка скобок в выражении. (поле mu)",
         0,
         Replaced(Local(kDeltaTFile), "mu(t)=0", Local("mu(t)=0#6"))},
        {"--set of a number with the other separator",
         Local(kDeltaTFile),
         {"--steps", "2", "--set", "dt=" + otherDt},
         "Ошибка: Недопустимое значение приращения времени при расчете. Исправьте, пожалуйста. (поле dt)",
         0,
         ""},
        {"--set of a parameter no function names",
         Local(kDeltaTFile),
         {"--steps", "2", "--set", "K0=2"},
         "teplo-run: --set K0: это не поле, и ни одна функция эксперимента не использует параметр K0 (поля: aa, b, "
         "L, n, dt, T, m, sigma, k0, h0, kL, hL, f, fi, mu, nu, Q0, QL, exact)",
         0,
         Local(kDeltaTFile)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessResult rejected = RunFile(c.file, c.args);
        EXPECT_EQ(rejected.status, 6);
        EXPECT_EQ(rejected.out, "");
        const std::vector<std::string> lines = Lines(rejected.err);
        ASSERT_GE(lines.size(), 2u) << rejected.err;
        EXPECT_EQ(lines[0].substr(0, c.said.size()), c.said);
        EXPECT_EQ(lines.back(), "teplo-run: записи эксперимента отклонены, ничего не вычислено "
                                "(вычислить всё равно: --keep-going)");

        std::vector<std::string> args = c.args;
        args.push_back("--keep-going");
        const ProcessResult kept = RunFile(c.file, args);
        EXPECT_EQ(kept.status, c.keptGoing) << kept.err;
        // The same report, then what the run itself says.
        const std::vector<std::string> keptLines = Lines(kept.err);
        ASSERT_GE(keptLines.size(), lines.size() - 1) << kept.err;
        EXPECT_TRUE(std::equal(lines.begin(), lines.end() - 1, keptLines.begin())) << kept.err;
        if (!c.asFile.empty()) {
            EXPECT_EQ(kept.out, RunFile(c.asFile, {"--steps", "2"}).out);
        }
    }
}

// Kept going, a refused weight leaves the one in force before it, the file's, as a refused entry
// in the window leaves the model's value, and a line says which weight is computed.
TEST_P(WholeProcess, AWeightRefusedButKeptGoingLeavesTheFilesWeightAndIsSaidSo)
{
    // r = 0,6: refused by the explicit scheme, taken by σ = 0,5.
    const std::string weighted =
        Replaced(Local(kDeltaTFile), Local("dt=0#001"), Local("dt=0#006")) + Local("[Scheme]\r\nsigma=0#5\r\n");
    const struct {
        const char* name;
        std::string file;
        std::string set;
        std::string computed;
    } cases[] = {
        {"letters over the file's 0,5", weighted, "sigma=abc", Local("0#5")},
        {"past 1 over the file's 0,5", weighted, Local("sigma=1#5"), Local("0#5")},
        {"past 1 where the file has none", Local(kDeltaTFile), "sigma=-1", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessResult asFile = RunFile(c.file, {"--steps", "3"});
        ASSERT_EQ(asFile.status, 0) << asFile.err;
        const ProcessResult kept = RunFile(c.file, {"--steps", "3", "--set", c.set, "--keep-going"});
        EXPECT_EQ(kept.status, 0) << kept.err;
        const std::vector<std::string> said = {
            "Ошибка: Недопустимое значение веса σ разностной схемы (допустимы значения от 0 до 1). Исправьте, "
            "пожалуйста. (поле sigma)",
            "teplo-run: значение sigma отклонено, вместо него вычисляется sigma = " + c.computed};
        EXPECT_EQ(Lines(kept.err), said);
        EXPECT_EQ(kept.out, asFile.out);
    }
}

TEST_P(WholeProcess, UntilStopsAtTheFirstLayerWithTAtLeastTInEitherMode)
{
    // In the mode "Задать T и разбиение m" the run is m steps long by default.
    const ProcessResult byDefault = RunFile(Local(TModeFile()), {});
    EXPECT_EQ(byDefault.status, 0);
    EXPECT_EQ(byDefault.err, "");
    const auto layers = Layers(byDefault.out);
    // m=10 steps give layers 0 to 10, eleven in all.
    ASSERT_EQ(layers.size(), 11u);
    EXPECT_EQ(layers.back().first, 10);

    // In the mode "Задать дельта t" only layer 0, and a word on how to ask for more.
    const ProcessResult deltaT = RunFile(Local(kDeltaTFile), {});
    EXPECT_EQ(deltaT.status, 0);
    EXPECT_EQ(Layers(deltaT.out).size(), 1u);
    EXPECT_EQ(deltaT.err, "teplo-run: в режиме «Задать дельта t» без --steps и --until печатается только слой 0; "
                          "больше слоёв: --steps N или --until T\n");

    for (const std::string& file : {Local(TModeFile()), Local(kDeltaTFile)}) {
        // The reference table of layers. Both files step by 0.001, one directly and one as T=0.01
        // over m=10, so 20 steps reach about 0.02, beyond the largest --until tried.
        const auto all = Layers(RunFile(file, {"--steps", "20"}).out);
        for (const char* until : {"0", "0.0035", "0,01", "0.004", "1e-2"}) {
            // The text from [Calculate] on goes into the trace to tell which of the two modes
            // failed.
            SCOPED_TRACE(std::string(until) + " " + file.substr(file.find("[Calculate]")));
            // --until takes a point or a comma in any locale, so the test parses it the same way;
            // "0,01" and "1e-2" are one value.
            const double T = *ParseReal(until, {.anySeparator = true});
            std::size_t first = 0;
            // Picks the layer from the t actually printed, not from T divided by dt, so rounding
            // at a boundary such as 0.01 cannot make the two disagree. For 0.0035 the layers at
            // 0.001, 0.002 and 0.003 fall short and first becomes 4; for 0 it stays 0. at() throws
            // if T lies beyond the table.
            while (all.at(first).second < T)
                ++first;
            // With --every 3 the final layer need not be a multiple of 3: for first = 4 the run
            // must still end by printing layer 4.
            const ProcessResult untilRun = RunFile(file, {"--until", until, "--every", "3"});
            EXPECT_EQ(untilRun.status, 0);
            EXPECT_EQ(untilRun.err, "");
            const ProcessResult stepsRun = RunFile(file, {"--steps", std::to_string(first), "--every", "3"});
            EXPECT_EQ(untilRun.out, stepsRun.out);
            const auto printed = Layers(untilRun.out);
            ASSERT_FALSE(printed.empty());
            EXPECT_EQ(printed.back().first, static_cast<long long>(first));
            EXPECT_GE(printed.back().second, T);
        }
    }
}

TEST_P(WholeProcess, SetTypesIntoAnEntryAFunctionOrAParameter)
{
    // An entry: as if the file had held the value.
    const std::string deltaT = Local(kDeltaTFile);
    const ProcessResult setDt = RunFile(deltaT, {"--set", "dt=" + Local("0#0005"), "--steps", "3"});
    EXPECT_EQ(setDt.status, 0);
    EXPECT_EQ(setDt.out, RunFile(Replaced(deltaT, Local("dt=0#001"), Local("dt=0#0005")), {"--steps", "3"}).out);
    // Compared exactly, so the expected t is summed step by step as the layers advance; 3 * 0.0005
    // might differ in the last bit.
    EXPECT_EQ(Layers(setDt.out).back().second, 0.0005 + 0.0005 + 0.0005);

    // T in a file of the other mode selects "Задать T и разбиение m", which then runs its m steps.
    const ProcessResult setT = RunFile(deltaT, {"--set", "T=" + Local("0#002"), "--set", "m=4"});
    EXPECT_EQ(setT.status, 0) << setT.err;
    // Both T and m are overridden, so nothing of the second file's own T=0.01 and m=10 is left and
    // the two runs must agree byte for byte.
    EXPECT_EQ(setT.out, RunFile(Local(TModeFile()), {"--set", "T=" + Local("0#002"), "--set", "m=4"}).out);
    EXPECT_EQ(Layers(setT.out).size(), 5u);

    // A function with an error is the window's message, and rejects the run.
    const ProcessResult badF = RunFile(deltaT, {"--set", "f=x**2", "--steps", "1"});
    EXPECT_EQ(badF.status, 6);
    EXPECT_EQ(Lines(badF.err).at(0), "ошибка: Выражение содержит синаксическую ошибку. (поле f)");

    // A parameter the file lacks gets its column; the run is that of the file that holds it.
    const std::string withC = Replaced(deltaT, "f(x,t)=0", "f(x,t)=c*x");
    const ProcessResult setC = RunFile(withC, {"--set", "c=" + Local("2#5"), "--steps", "3"});
    EXPECT_EQ(setC.status, 0) << setC.err;
    EXPECT_EQ(setC.out, RunFile(withC + Local("[Parametrs]\r\nc=2#5\r\n"), {"--steps", "3"}).out);
    // Shows that c really affects the result; otherwise the equality above could hold even if the
    // value were ignored on both sides.
    EXPECT_NE(setC.out, RunFile(withC, {"--steps", "3"}).out);
    // ...and one the file holds takes the value typed.
    EXPECT_EQ(RunFile(withC + "[Parametrs]\r\nc=7\r\n", {"--set", "c=" + Local("2#5"), "--steps", "3"}).out, setC.out);
}

// Every number printed reads back as the very double the model holds, and is its shortest text.
TEST_P(WholeProcess, EveryPrintedDoubleRoundTrips)
{
    const std::string file = Local(kRichFile);
    const int steps = 7;
    const ProcessResult result = RunFile(file, {"--steps", std::to_string(steps)});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");

    // The same experiment is opened in the test process and stepped in parallel with the rows,
    // giving the exact doubles the printed text must stand for.
    PlainParamTable params;
    TExperiment model(params);
    PlainEntryBoxes boxes;
    // The entries have to be loaded before InitLayers, and an empty result means none was
    // complained of; otherwise the model would not be the experiment the process ran.
    ASSERT_TRUE(OpenExperimentEntries(IniDocument::Parse(file), boxes, model, params).empty());
    int code = 0;
    model.InitLayers(code);
    ASSERT_EQ(code, 0);

    const std::vector<std::string> lines = Lines(result.out);
    // One header and 8 layers, 0 to 7, of 21 nodes: 169 lines. The loops below index lines by
    // GetCount(), so this 21 must follow the grid of kRichFile if that changes.
    ASSERT_EQ(lines.size(), 1 + static_cast<std::size_t>(steps + 1) * 21);
    EXPECT_EQ(lines[0], "step,t,i,x,u");
    std::size_t row = 1;
    for (int step = 0; step <= steps; ++step) {
        // Layer 0 is already there after InitLayers, so the model advances only from step 1 on; an
        // extra step would shift every comparison by a layer.
        if (step > 0)
            model.NextLayer(code);
        ASSERT_EQ(code, 0);
        for (std::int32_t i = 0; i < model.GetCount(); ++i, ++row) {
            const std::vector<std::string> fields = Fields(lines[row]);
            ASSERT_EQ(fields.size(), 5u) << lines[row];
            EXPECT_EQ(fields[0], std::to_string(step));
            EXPECT_EQ(fields[2], std::to_string(i));
            const std::pair<const std::string&, double> numbers[] = {
                {fields[1], model.t()}, {fields[3], i * model.h()}, {fields[4], model.GetCur(i)}};
            for (const auto& [text, expected] : numbers) {
                const double read = ReadDouble(text);
                // Comparing bits is stricter than ==, which takes 0.0 and -0.0 for equal.
                EXPECT_EQ(std::bit_cast<std::uint64_t>(read), std::bit_cast<std::uint64_t>(expected)) << text;
                // Reading back correctly is not enough: 0.10000000000000001 also reads as 0.1, but
                // only "0.1" is the shortest. The point is fixed, as the CSV does not follow the
                // locale.
                EXPECT_EQ(text, ShortestForm(read, '.'));
            }
        }
    }
}

TEST_P(WholeProcess, ACaptionThatBeginsTheTextIsSaidOnce)
{
    // t-t is zero at any t, so the division fails as soon as mu is evaluated.
    const ProcessResult result = RunFile(Replaced(Local(kDeltaTFile), "mu(t)=0", "mu(t)=1/(t-t)"), {"--steps", "3"});
    EXPECT_EQ(result.status, 4);
    // The whole of stderr is compared, so a caption printed in front of a text that already starts
    // with it would fail.
    EXPECT_EQ(result.err, "ошибка: деление на ноль!\n");
    // Layer 0 was printed before the failure and stays in the output despite the nonzero status.
    EXPECT_EQ(Layers(result.out).size(), 1u);
}

// Runs each test above once for every entry of kLocales. The name returned becomes part of the
// test name, so it must be unique and made of characters googletest allows there.
INSTANTIATE_TEST_SUITE_P(Locales, WholeProcess, ::testing::ValuesIn(kLocales),
                         [](const ::testing::TestParamInfo<Locale>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace teplo
