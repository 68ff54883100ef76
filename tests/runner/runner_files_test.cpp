// teplo-run's --plot, --map and --report as a whole process writes them, under a comma and a
// point locale: pictures read back, the report's text as pdftotext extracts it.
#include "base/figure_text.h"
#include "engine/expression_text.h"
#include "engine/param_table.h"
#include "experiment/experiment.h"
#include "form/experiment_session.h"
#include "form/ini_document.h"
#include "results/layer.h"
#include "results/number_text.h"
#include "results/report_entries.h"
#include "statement/document_lines.h"
#include "statement/rtf_reader.h"
#include "statement/statement_file.h"
#include "text_lines.h"
#include "whole_process.h"

#include <QColor>
#include <QImage>
#include <QSet>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace teplo {
namespace {

namespace fs = std::filesystem;
using test::ProcessResult;

const std::string kProblemFile = std::string(TEPLO_SOURCE_DIR) + "/" + kStatementFile;

// Without blanks and line ends, which the layout of a page breaks, widens or drops.
std::string Squeezed(std::string text)
{
    std::erase_if(text, [](unsigned char c) { return std::isspace(c); });
    return text;
}

bool Holds(const std::string& text, const std::string& words)
{
    return Squeezed(text).find(Squeezed(words)) != std::string::npos;
}

// A program on the PATH, empty if none.
std::string OnPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    for (const std::string& folder : test::Split(path ? path : "", ':')) {
        const fs::path candidate = fs::path(folder) / name;
        std::error_code ec;
        if (!folder.empty() && fs::is_regular_file(candidate, ec))
            return candidate.string();
    }
    return {};
}

QImage Picture(const std::string& path) { return QImage(QString::fromStdString(path)); }

int DistinctColours(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return static_cast<int>(colours.size());
}

class RunnerFiles : public WholeProcess {
protected:
    // The text of a PDF; empty, with the test skipped by the caller, without pdftotext.
    std::string PdfText(const std::string& pdf) const
    {
        const std::string tool = OnPath("pdftotext");
        if (tool.empty())
            return {};
        const ProcessResult text = test::RunProcess(tool, {"-layout", "-enc", "UTF-8", pdf, "-"}, {}, folder);
        EXPECT_EQ(text.status, 0) << text.err;
        return text.out;
    }

    // The experiment of a file opened as teplo-run opens it, and its layers up to `steps`.
    void Open(const std::string& file)
    {
        ASSERT_TRUE(OpenExperimentEntries(IniDocument::Parse(file), boxes, model, params).empty());
        int code = 0;
        model.InitLayers(code);
        ASSERT_EQ(code, 0);
    }

    // The report's row of a layer: its number, t and u at the 11 nodes tabulated.
    std::string TableRow(std::int64_t number) const
    {
        std::string row = std::to_string(number) + ' ' + FigureText(model.t(), Separator(), 5);
        for (std::size_t i : EvenlyChosen(static_cast<std::size_t>(model.GetCount()), 11))
            row += ' ' + FigureText(model.GetCur(static_cast<std::int32_t>(i)), Separator(), 5);
        return row;
    }

    PlainParamTable params;
    TExperiment model{params};
    PlainEntryBoxes boxes;
};

#define SKIP_WITHOUT_PDFTOTEXT(text)                                                                                   \
    if ((text).empty())                                                                                                \
    GTEST_SKIP() << "pdftotext (poppler-utils) is not installed: the text of the report is not checked"

TEST_P(RunnerFiles, PlotMapAndReportOfTheRunBesideItsCsv)
{
    const std::string file = Local(kRichFile);
    const std::string plot = folder.File("кривые.png"), map = folder.File("карта.png"), pdf = folder.File("отчёт.pdf");
    const ProcessResult run =
        RunFile(file, {"--steps", "30", "--every", "10", "--plot", plot, "--map", map, "--report", pdf});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, RunFile(file, {"--steps", "30", "--every", "10"}).out);

    // The curve of the first layer in the window's colour; the map coloured over its whole range.
    const QImage curves = Picture(plot), colours = Picture(map);
    EXPECT_EQ(curves.size(), QSize(800, 500));
    bool firstCurve = false;
    for (int y = 0; y < curves.height() && !firstCurve; ++y)
        for (int x = 0; x < curves.width() && !firstCurve; ++x)
            firstCurve = curves.pixel(x, y) == qRgb(0x00, 0x80, 0x40);
    EXPECT_TRUE(firstCurve);
    EXPECT_EQ(colours.size(), QSize(800, 600));
    EXPECT_GT(DistinctColours(colours), 200);

    const std::string text = PdfText(pdf);
    SKIP_WITHOUT_PDFTOTEXT(text);
    Open(file);
    EXPECT_TRUE(Holds(text, "Отчёт о лабораторной работе"));
    EXPECT_TRUE(Holds(text, "case1.etp — "));
    // Every line of the statement the panel would show, filled with this experiment's values.
    std::optional<RichDocument> statement = ReadRtfFile(kProblemFile);
    ASSERT_TRUE(statement);
    DocumentLines lines(*statement);
    FillStatement(lines, StatementValuesOf(model, boxes));
    int shown = 0;
    for (int k = 0; k < lines.LineCount(); ++k) {
        const std::string line = lines.LineText(k);
        if (Squeezed(line).empty() || Squeezed(line) == "*")
            continue;
        EXPECT_TRUE(Holds(text, line)) << k << ": " << line;
        ++shown;
    }
    EXPECT_GE(shown, 15);
    EXPECT_TRUE(Holds(text, Local("L = 3")));
    EXPECT_TRUE(Holds(text, Local("h0=0#7")));
    for (const ReportRow& row : ExperimentEntries(model, boxes))
        EXPECT_TRUE(Holds(text, row.name + ' ' + row.value)) << row.name << " " << row.value;
    EXPECT_TRUE(Holds(text, "c 0,5"));  // the table keeps its values with a comma
    EXPECT_TRUE(Holds(text, "График u(x,t)"));
    EXPECT_TRUE(Holds(text, "Карта u(x,t)"));
    for (int step = 0; step <= 30; ++step) {
        int code = 0;
        if (step > 0)
            model.NextLayer(code);
        ASSERT_EQ(code, 0);
        if (step % 10 == 0) {
            EXPECT_TRUE(Holds(text, TableRow(step))) << TableRow(step);
        }
    }
}

// The plot and the report of a long run are drawn and tabulated from layers chosen among all
// printed, and say how many there were.
TEST_P(RunnerFiles, ALongRunIsShownByChosenLayersThatCountAllOfThem)
{
    const std::string file = Local(kDeltaTFile);
    const std::string plot = folder.File("кривые.svg"), map = folder.File("карта.svg"), pdf = folder.File("отчёт.pdf");
    const ProcessResult run = RunFile(file, {"--steps", "300", "--plot", plot, "--map", map, "--report", pdf});
    ASSERT_EQ(run.status, 0) << run.err;

    Open(file);
    const double first = model.t();
    int code = 0;
    for (int step = 1; step <= 300; ++step)
        model.NextLayer(code);
    ASSERT_EQ(code, 0);
    const std::string svg = test::ReadFileBytes(plot);
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    const std::string legends[] = {"t = " + FigureText(first, Separator()), "t = " + FigureText(model.t(), Separator()),
                                   "12 из 301 слоёв", "u(x, t)"};
    for (const std::string& legend : legends)
        EXPECT_NE(svg.find(legend), std::string::npos) << legend;
    EXPECT_NE(svg.find(">" + Local("0#2") + "<"), std::string::npos);  // a tick of the axes
    EXPECT_NE(test::ReadFileBytes(map).find("<svg"), std::string::npos);

    const std::string text = PdfText(pdf);
    SKIP_WITHOUT_PDFTOTEXT(text);
    EXPECT_TRUE(Holds(text, "Показаны 100 из 301 слоёв"));
    EXPECT_TRUE(Holds(text, TableRow(300)));
}

// Each file is tried before the run: one that cannot be written is named, nothing is computed
// and nothing written, the others asked for neither.
TEST_P(RunnerFiles, FilesThatCannotBeWrittenAreNamedBeforeTheRun)
{
    fs::create_directory(folder.Path() / "папка.png");
    const std::string good = folder.File("карта.png");
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"--plot", folder.File("нет/кривые.png"), "--map", good},
         "teplo-run: --plot: не удалось записать файл «" + folder.File("нет/кривые.png") + "»: нет такой папки.\n"},
        {{"--map", folder.File("папка.png")},
         "teplo-run: --map: не удалось записать файл «" + folder.File("папка.png") + "»: это папка.\n"},
        {{"--map", good, "--report", folder.File("нет/отчёт.pdf"), "--plot", folder.File("нет/кривые.svg")},
         "teplo-run: --plot: не удалось записать файл «" + folder.File("нет/кривые.svg") +
             "»: нет такой папки.\n"
             "teplo-run: --report: не удалось записать файл «" +
             folder.File("нет/отчёт.pdf") + "»: нет такой папки.\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--steps", "3"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProcessResult run = RunFile(Local(kDeltaTFile), args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.err);
        EXPECT_FALSE(fs::exists(good));
    }
    // Nothing is left behind by the trials: the folder, the experiment files and the outputs caught.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1 + 3 + 2);
}

// The texts of an SVG picture, in their order.
std::vector<std::string> SvgTexts(const std::string& svg)
{
    std::vector<std::string> texts;
    for (std::size_t end = svg.find("</text>"); end != std::string::npos; end = svg.find("</text>", end + 1))
        texts.push_back(svg.substr(svg.rfind('>', end) + 1, end - svg.rfind('>', end) - 1));
    return texts;
}

// Values whose fixed-point labels would be as long as their digits get labels in the exponent
// form, on the plot and the map alike, and the map keeps its room to be coloured.
TEST_P(RunnerFiles, HugeAndTinyValuesAreLabelledInTheExponentForm)
{
    const struct {
        const char* fi;
        std::string label;  // one of the plot's
    } cases[] = {{"10^300*x", Local("4#0E+299")}, {"10^20*(1+x)", Local("1#5E+20")}, {"10^(0-15)*x", Local("4#0E-16")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fi);
        const std::string plot = folder.File("кривые.svg"), map = folder.File("карта.svg");
        const std::string png = folder.File("карта.png");
        const std::vector<std::string> args = {"--steps", "20", "--set", std::string("fi=") + c.fi};
        std::vector<std::string> pictures = args, picture = args;
        pictures.insert(pictures.end(), {"--plot", plot, "--map", map});
        picture.insert(picture.end(), {"--map", png});
        const ProcessResult run = RunFile(Local(kDeltaTFile), pictures);
        ASSERT_EQ(run.status, 0) << run.err;
        ASSERT_EQ(RunFile(Local(kDeltaTFile), picture).status, 0);
        const std::vector<std::string> plotTexts = SvgTexts(test::ReadFileBytes(plot));
        EXPECT_NE(std::find(plotTexts.begin(), plotTexts.end(), c.label), plotTexts.end());
        for (const std::string& file : {plot, map})
            for (const std::string& text : SvgTexts(test::ReadFileBytes(file))) {
                // The tick labels: numbers alone.
                if (text.find_first_not_of("0123456789,.E+-") == std::string::npos) {
                    EXPECT_LE(text.size(), 10u) << text;
                }
            }
        EXPECT_GT(DistinctColours(Picture(png)), 200);
    }
}

// A table of thousands of parameters, a function of thousands of characters and a statement of a
// long line are printed in part, each with a note of what was left out, on a few dozen pages.
TEST_P(RunnerFiles, AReportPrintsAtMostItsBoundsAndSaysWhatItLeftOut)
{
    // The programs beside a statement of their own, with a line of 30000 characters.
    const fs::path bin = folder.Path() / "bin";
    fs::create_directories(bin / "opt");
    const std::string program = (bin / "teplo-run").string();
    fs::copy_file(TEPLO_RUN, program);
    fs::copy_file(TEPLO_RUN_DRAW, bin / "teplo-run-draw");
    std::string statement = test::ReadFileBytes(kProblemFile);
    statement.insert(statement.rfind('}'), "\\par " + std::string(30000, 'x'));
    test::WriteFileBytes((bin / kStatementFile).string(), statement);

    std::string parameters = "[Parametrs]\r\n";
    for (int k = 0; k < 3000; ++k)
        parameters += "p" + std::to_string(k) + "=1\r\n";
    std::string q0 = "t";
    while (q0.size() < 5000)
        q0 += "+t";
    const std::string file = folder.File("стержень.etp"), pdf = folder.File("отчёт.pdf");
    test::WriteFileBytes(file, Local(kDeltaTFile) + parameters);
    const ProcessResult run =
        Run({file, "--steps", "2", "--set", "Q0=" + q0, "--set", "mu=" + q0, "--report", pdf}, {}, program);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");

    const std::string text = PdfText(pdf);
    SKIP_WITHOUT_PDFTOTEXT(text);
    EXPECT_TRUE(Holds(text, "Показаны первые 1000 из 3000 параметров."));
    // The display texts, "t + t + …", of Q0 and mu in the entries, and of mu in the statement.
    const std::string cut = Squeezed("(показаны первые 2000 из 10001 знаков)");
    EXPECT_TRUE(Holds(text, cut + "(не используется)"));
    const std::string squeezed = Squeezed(text);
    std::size_t cuts = 0;
    for (std::size_t at = squeezed.find(cut); at != std::string::npos; at = squeezed.find(cut, at + 1))
        ++cuts;
    EXPECT_EQ(cuts, 3u);
    EXPECT_TRUE(Holds(text, "Постановка задачи показана не полностью: первые 20000 из"));
}

// U is bounded as every function is: of a text as long as an expression may be, the report of a
// run and of a study prints the first characters with the note, on a few pages.
TEST_P(RunnerFiles, AReportBoundsTheExactSolutionAsEveryFunction)
{
    std::string exact = "x";
    while (exact.size() + 2 <= kMaxExpressionSize)
        exact += "+0";
    const std::string pdf = folder.File("отчёт.pdf");
    for (const std::vector<std::string>& how : {std::vector<std::string>{"--steps", "2"}, {"--convergence", "3"}}) {
        SCOPED_TRACE(how.front());
        std::vector<std::string> args = how;
        args.insert(args.end(), {"--set", "exact=" + exact, "--report", pdf});
        const ProcessResult run = RunFile(Local(kDeltaTFile), args);
        ASSERT_EQ(run.status, 0) << run.err;

        const std::string text = PdfText(pdf);
        SKIP_WITHOUT_PDFTOTEXT(text);
        const std::string squeezed = Squeezed(text), cut = Squeezed("… (показаны первые 2000 из");
        const std::size_t at = squeezed.find(cut);
        EXPECT_NE(at, std::string::npos);
        EXPECT_EQ(squeezed.find(cut, at + 1), std::string::npos);
        EXPECT_LE(std::count(text.begin(), text.end(), '\f'), 4);  // pdftotext ends each page so
    }
}

// teplo-run loads Qt Gui only as teplo-run-draw, which it becomes for these files.
TEST_P(RunnerFiles, WithoutThemQtGuiIsNotLoaded)
{
    const std::vector<std::string> loads = {"LD_DEBUG=files"};
    const ProcessResult plain = RunFile(Local(kDeltaTFile), {"--steps", "2"}, loads);
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(plain.err.find("libQt6Gui"), std::string::npos);
    EXPECT_NE(plain.err.find("libQt6Core"), std::string::npos);
    const ProcessResult map = RunFile(Local(kDeltaTFile), {"--steps", "2", "--map", folder.File("карта.png")}, loads);
    EXPECT_EQ(map.status, 0);
    EXPECT_NE(map.err.find("libQt6Gui"), std::string::npos);
    EXPECT_NE(map.err.find("platforms/libqoffscreen"), std::string::npos);
}

// The working folder of the test and of the programs it starts, for as long as it lives.
class WorkingFolder {
public:
    explicit WorkingFolder(const fs::path& folder) : before_(fs::current_path()) { fs::current_path(folder); }
    ~WorkingFolder() { fs::current_path(before_); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    fs::path before_;
};

// Installed, teplo-run in bin/ becomes teplo-run-draw in lib/teplo/, which finds the statement
// beside itself, where the windows keep theirs. Without the one, teplo-run says where it looked,
// with status 2; without the other, the report says so, and a line on stderr, with status 0.
TEST_P(RunnerFiles, InstalledTeploRunFindsItsDrawingProgramAndTheStatement)
{
    const fs::path bin = folder.Path() / "bin";
    fs::create_directory(bin);
    const std::string program = (bin / "teplo-run").string();
    fs::copy_file(TEPLO_RUN, program);
    const fs::path draw = (bin / TEPLO_INSTALLED_DRAW).lexically_normal();
    const fs::path statement = draw.parent_path() / kStatementFile;
    const WorkingFolder working(folder.Path());  // with no opt/ in it
    const std::string file = folder.File("стержень.etp"), pdf = folder.File("отчёт.pdf");
    test::WriteFileBytes(file, Local(kDeltaTFile));
    const std::vector<std::string> args = {file, "--steps", "2", "--report", pdf};

    const ProcessResult alone = Run(args, {}, program);
    EXPECT_EQ(alone.status, 2);
    EXPECT_EQ(alone.out, "");
    EXPECT_EQ(alone.err, "teplo-run: не найдена программа teplo-run-draw, которая рисует картинки и отчёт (искали: " +
                             (bin / "teplo-run-draw").string() + " " + draw.string() + ")\n");
    EXPECT_FALSE(fs::exists(pdf));

    fs::create_directories(draw.parent_path());
    fs::copy_file(TEPLO_RUN_DRAW, draw);
    const ProcessResult missing = Run(args, {}, program);
    EXPECT_EQ(missing.status, 0);
    EXPECT_EQ(
        missing.err.rfind(
            "teplo-run: не найден файл постановки задачи opt/Problem.rtf (искали: " + statement.string() + " ", 0),
        0u)
        << missing.err;
    EXPECT_TRUE(missing.err.ends_with("); отчёт записывается без неё\n")) << missing.err;
    EXPECT_EQ(test::Split(missing.err).size(), 1u);
    const std::string missingText = PdfText(pdf);

    fs::create_directories(statement.parent_path());
    fs::copy_file(kProblemFile, statement);
    const ProcessResult found = Run(args, {}, program);
    EXPECT_EQ(found.status, 0);
    EXPECT_EQ(found.err, "");

    SKIP_WITHOUT_PDFTOTEXT(missingText);
    EXPECT_TRUE(Holds(missingText, "Не найден файл постановки задачи"));
    const std::string foundText = PdfText(pdf);
    const std::optional<RichDocument> problem = ReadRtfFile(kProblemFile);
    ASSERT_TRUE(problem && !problem->paragraphs.empty());
    EXPECT_TRUE(Holds(foundText, problem->paragraphs.front().Text()));
    EXPECT_FALSE(Holds(foundText, "Не найден файл постановки задачи"));
}

// Both decimal separators: a comma and a point.
INSTANTIATE_TEST_SUITE_P(Locales, RunnerFiles, ::testing::Values(kLocales[0], kLocales[2]),
                         [](const ::testing::TestParamInfo<Locale>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace teplo
