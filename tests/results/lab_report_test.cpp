#include "results/lab_report.h"

#include "base/figure_text.h"
#include "engine/numbers.h"
#include "engine/param_table.h"
#include "experiment/experiment.h"
#include "form/experiment_session.h"
#include "results/layer_plot.h"
#include "results/number_text.h"
#include "results/output_file.h"
#include "results/report_entries.h"
#include "results/run_history.h"
#include "results/run_map.h"
#include "statement/document_lines.h"
#include "statement/rtf_reader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace teplo {
namespace {

// The path starts from this source file's own directory, tests/results, so two steps up lead to
// opt beside tests. It is found at run time only while the path the compiler put into __FILE__
// still resolves.
QString ProblemFile()
{
    return QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("../../opt/Problem.rtf"));
}

// Without blanks and line ends, which the layout of a page breaks, widens or drops.
QString Squeezed(QString text) { return text.remove(QRegularExpression(QStringLiteral("\\s+"))); }

// Whether the text holds these words in this order, blanks aside.
bool Holds(const QString& text, const QString& words) { return Squeezed(text).contains(Squeezed(words)); }
// With blanks dropped on both sides the borders between words don't count: "1 50" is also found in
// "150".
bool Holds(const QString& text, const std::string& words) { return Holds(text, QString::fromStdString(words)); }

class LabReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The comma comes first because the entries typed by the tests, such as "0,75", are
        // written with it.
        SetDecimalSeparator(',');
        InitParamTable(params);
        NewExperimentEntries(boxes, experiment);
    }

    // Left end: heat flux with k0 = 0,75; right end: heat exchange with hL = 0,4; f with a parameter.
    void MixedEnds()
    {
        boxes.SetKind(End::Left, kFluxGiven);
        boxes.SetKind(End::Right, kHeatExchange);
        boxes.SetText(Box::Editk0, "0,75");
        boxes.SetText(Box::EdithL, "0,4");
        boxes.SetText(Box::cmbQ0, "0,1*t");
        boxes.SetText(Box::cmbf, "c*x/L");
        // The cell of c is filled after the validation, because its column is looked up by name
        // and the table starts without parameters. A failed ASSERT here leaves this helper only,
        // not the test that called it.
        ASSERT_TRUE(ValidateEntries(boxes, experiment, Sender::None()).messages.empty());
        params.SetCell(ParamColumn(params, "c"), 1, "2,5");
    }

    // The history records the starting layer and each step, while layers keeps the starting one
    // and every tenth: Run(30) leaves 31 records but four layers, numbered 0, 10, 20 and 30, and
    // Run(0) leaves the starting layer alone.
    void Run(int steps)
    {
        int code = 0;
        experiment.InitLayers(code);
        layers.push_back(CurrentLayer(experiment, 0));
        history.Record(layers.back());
        for (int step = 1; step <= steps; ++step) {
            experiment.NextLayer(code);
            ASSERT_EQ(code, 0);
            history.Record(CurrentLayer(experiment, step));
            if (step % 10 == 0)
                layers.push_back(CurrentLayer(experiment, step));
        }
    }

    ReportInput Input() const
    {
        return {QStringLiteral("Эксперимент №3"),
                QDateTime(QDate(2025, 6, 5), QTime(14, 3)),
                ProblemFile(),
                layers,
                LayerPlotImage(layers, QSize(640, 400), ','),
                RunMapImage(history, QSize(640, 400), ',')};
    }

    // The text of the report's pages as pdftotext lays them out; empty (the test skipped) without it.
    QString PdfText(const ReportInput& input, const char* option = "-layout")
    {
        // The tool is looked for before anything is saved, so without it no report.pdf appears and
        // the empty text makes the caller skip.
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (tool.isEmpty())
            return {};
        const QString pdf = folder.filePath(QStringLiteral("report.pdf"));
        // The same file name is used each time: a second call in a test replaces the first report,
        // and PdfImages lists the images of the latest one.
        SaveLabReport(pdf, experiment, boxes, params, input);
        QProcess run;
        // The closing "-" sends the text to standard output, and the encoding is named because the
        // output is decoded as UTF-8 below.
        run.start(tool, {QString::fromLatin1(option), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                         QStringLiteral("-")});
        // False when the tool doesn't start or runs longer than a minute.
        EXPECT_TRUE(run.waitForFinished(60000));
        return QString::fromUtf8(run.readAllStandardOutput());
    }

    // The images of the report as pdfimages lists them, one line each.
    QStringList PdfImages()
    {
        // Not checked for being found: the tests call this after the skip for pdftotext, which
        // comes in the same package.
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdfimages"));
        QProcess run;
        run.start(tool, {QStringLiteral("-list"), folder.filePath(QStringLiteral("report.pdf"))});
        EXPECT_TRUE(run.waitForFinished(60000));
        // Two heading lines, then one line per image.
        return QString::fromUtf8(run.readAllStandardOutput()).trimmed().split('\n').mid(2);
    }

    int PdfImageCount() { return static_cast<int>(PdfImages().size()); }

    QTemporaryDir folder;
    // Declared before the experiment, whose initializer uses it; members are built in the order of
    // their declaration.
    PlainParamTable params;
    TExperiment experiment{params};
    PlainEntryBoxes boxes;
    RunHistory history;
    std::vector<Layer> layers;
};

#define SKIP_WITHOUT_PDFTOTEXT(text)                                                                                   \
    if ((text).isEmpty())                                                                                              \
    GTEST_SKIP() << "pdftotext (poppler-utils) is not installed: the text of the report is not checked"

TEST_F(LabReportTest, HoldsTheFilledStatementTheEntriesTheParametersAndTheLayers)
{
    MixedEnds();
    Run(30);
    const QString text = PdfText(Input());
    SKIP_WITHOUT_PDFTOTEXT(text);

    EXPECT_TRUE(Holds(text, QStringLiteral("Отчёт о лабораторной работе")));
    EXPECT_TRUE(Holds(text, QStringLiteral("Эксперимент №3 — 5 июня 2025 г., 14:03")));

    // Every line of the statement as the panel fills it, but those blanked out.
    std::optional<RichDocument> statement = ReadRtfFile(ProblemFile().toStdString());
    ASSERT_TRUE(statement);
    DocumentLines lines(*statement);
    FillStatement(lines, StatementValuesOf(experiment, boxes));
    int shown = 0;
    for (int k = 0; k < lines.LineCount(); ++k) {
        const QString line = QString::fromStdString(lines.LineText(k)).trimmed();
        if (line.isEmpty() || line == QLatin1String("*"))
            continue;
        EXPECT_TRUE(Holds(text, line)) << k << ": " << line.toStdString();
        ++shown;
    }
    EXPECT_GE(shown, 15);
    for (const char* filled : {"L = 10", "f(x,t) = c * x / L", "Q0=0,1 * t", "k0=0,75", "QL=0,6", "hL=0,4"})
        EXPECT_TRUE(Holds(text, QString::fromUtf8(filled))) << filled;
    for (const char* blanked : {"mu=", "nu=", "h0=", "kL="})
        EXPECT_FALSE(Holds(text, QString::fromUtf8(blanked))) << blanked;
    for (const QString& line : text.split('\n'))
        EXPECT_FALSE(line.trimmed() == QLatin1String("*")) << "a blanked line is printed";

    for (const ReportRow& row : ExperimentEntries(experiment, boxes))
        EXPECT_TRUE(Holds(text, row.name + ' ' + row.value)) << row.name << " " << row.value;
    EXPECT_TRUE(Holds(text, QStringLiteral("c 2,5")));

    // One row per layer given: its number, t and u at 11 nodes.
    for (const Layer& layer : layers) {
        std::string row = std::to_string(layer.number) + ' ' + FigureText(layer.t, ',', 5);
        for (std::size_t i = 0; i <= 50; i += 5)
            row += ' ' + FigureText(layer.u[i], ',', 5);
        EXPECT_TRUE(Holds(text, row)) << row;
    }
    EXPECT_TRUE(Holds(text, QStringLiteral("Слой t u(x,t) в узлах x 0 1 2 3 4 5 6 7 8 9 10")));
    EXPECT_EQ(PdfImageCount(), 2);
}

// Drawn for the page, the chart and the map are printed at their own scale, 96 of their pixels to
// the inch, so that their labels keep their size in points.
TEST_F(LabReportTest, PicturesDrawnForThePageArePrintedAtTheirOwnScale)
{
    Run(30);
    // At ratio 2 an image has twice the pixels over the same printed size, so its width doubles
    // and its density becomes 96 * 2 = 192 pixels to the inch.
    constexpr double kRatio = 2;
    ReportInput input = Input();
    input.chart = LayerPlotImage(layers, kReportPictureSize, ',', kRatio);
    input.map = RunMapImage(history, kReportPictureSize, ',', kRatio);
    // The call inside the macro also saves the report that PdfImages reads next, so it can't be
    // dropped.
    SKIP_WITHOUT_PDFTOTEXT(PdfText(input));
    const QStringList images = PdfImages();
    ASSERT_EQ(images.size(), 2);
    for (const QString& image : images) {
        const QStringList columns = image.simplified().split(' ');
        // Columns counted from 0: 3 is the width in pixels, 12 and 13 the density across and down,
        // hence at least 14 of them.
        ASSERT_GE(columns.size(), 14) << image.toStdString();
        EXPECT_EQ(columns[3].toInt(), kReportPictureSize.width() * kRatio) << image.toStdString();
        // The tool lists whole numbers, so the density may be off by one from rounding.
        EXPECT_NEAR(columns[12].toDouble(), 96 * kRatio, 1) << image.toStdString();  // x-ppi
        EXPECT_NEAR(columns[13].toDouble(), 96 * kRatio, 1) << image.toStdString();
    }
}

TEST_F(LabReportTest, WithoutPicturesOrStatementFileTheRestStands)
{
    Run(0);
    ReportInput input = Input();
    input.chart = QImage();
    input.map = QImage();
    // No such file is made in the temporary folder, so the report must say that the statement is
    // missing and still print the rest.
    input.statementFile = folder.filePath(QStringLiteral("нет.rtf"));
    const QString text = PdfText(input);
    SKIP_WITHOUT_PDFTOTEXT(text);
    EXPECT_TRUE(Holds(text, QStringLiteral("Не найден файл постановки задачи")));
    EXPECT_TRUE(Holds(text, QStringLiteral("Параметров нет.")));
    // With Q0(t) directly after the value, the row of μ(t) is shown to carry no mark of being
    // unused, unlike the row of Q0(t) itself.
    EXPECT_TRUE(Holds(text, QStringLiteral("μ(t) 0,6 Q0(t)")));
    EXPECT_TRUE(Holds(text, QStringLiteral("Q0(t) 0,6 (не используется)")));
    EXPECT_FALSE(Holds(text, QStringLiteral("График")));
    EXPECT_EQ(PdfImageCount(), 0);
}

// The analysis of the run and a convergence study follow the map; a study's report alone has no
// section of layers.
TEST_F(LabReportTest, AnalysisAndStudyFollowTheMapAndAStudyAloneHasNoLayers)
{
    Run(20);
    ReportInput input = Input();
    // The chart's image serves again as the analysis picture and is listed once more, which makes
    // three images with the map.
    input.pictures.push_back({QStringLiteral("Анализ решения: Теплосодержание"), input.chart});
    const TextTable table{{QStringLiteral("Уровень"), QStringLiteral("n"), QStringLiteral("Порядок p")},
                          {{QStringLiteral("1"), QStringLiteral("50"), QString()},
                           {QStringLiteral("2"), QStringLiteral("100"), QStringLiteral("2,01")}}};
    input.tables.push_back({QStringLiteral("Таблица сходимости"), QStringLiteral("Погрешность e — оценка."), table});
    // Raw mode gives the text in the order it was written to the page instead of by its place
    // there, so positions in it can be compared.
    const QString text = PdfText(input, "-raw");
    SKIP_WITHOUT_PDFTOTEXT(text);
    const qsizetype map = text.indexOf(QStringLiteral("Карта u(x,t)"));
    const qsizetype analysis = text.indexOf(QStringLiteral("Анализ решения: Теплосодержание"));
    const qsizetype study = text.indexOf(QStringLiteral("Таблица сходимости"));
    // indexOf gives -1 for a missing heading. As the map must be at 0 or later and the others
    // after it, this one condition also proves that all three are there.
    EXPECT_TRUE(map >= 0 && analysis > map && study > analysis) << map << ' ' << analysis << ' ' << study;
    // The first level has no order p, and its empty cell leaves nothing between "50" and the "2"
    // of the next row.
    EXPECT_TRUE(Holds(text, QStringLiteral("Погрешность e — оценка. Уровень n Порядок p 1 50 2 100 2,01")));
    EXPECT_EQ(PdfImageCount(), 3);

    // What is left is the study's table: without layers, both their table and the remark that
    // there are none must stay away.
    input.layers.clear();
    input.chart = input.map = QImage();
    input.pictures.clear();
    const QString alone = PdfText(input, "-raw");
    EXPECT_TRUE(Holds(alone, QStringLiteral("Таблица сходимости")));
    EXPECT_FALSE(Holds(alone, QStringLiteral("Значения u(x,t) в узлах")));
    EXPECT_FALSE(Holds(alone, QStringLiteral("Слоёв нет.")));
}

TEST_F(LabReportTest, ManyLayersAreTabulatedAsAHundredChosenEvenly)
{
    Run(1490);
    ASSERT_EQ(layers.size(), 150u);
    const QString text = PdfText(Input());
    SKIP_WITHOUT_PDFTOTEXT(text);
    EXPECT_TRUE(Holds(text, QStringLiteral("Показаны 100 из 150 слоёв")));
    EXPECT_TRUE(Holds(text, "1490 " + FigureText(layers.back().t, ',', 5)));
}

TEST_F(LabReportTest, AFileThatCannotBeWrittenIsAnError)
{
    // The folder "нет" doesn't exist within the temporary one, so the file can't be created.
    EXPECT_THROW(SaveLabReport(folder.filePath(QStringLiteral("нет/отчёт.pdf")), experiment, boxes, params, Input()),
                 ResultWriteError);
}

// The entries name what each end's kind uses and mark the rest.
TEST_F(LabReportTest, EntriesFollowTheKindsAndTheTimeStepMode)
{
    // Kind 0 takes the value at the end itself, kind 1 a flux with k, kind 2 a flux with h. For 1
    // on the left and 2 on the right, Q0(t), k0, QL(t) and hL are in use, and the other four rows
    // must carry the mark.
    const struct {
        int left, right;
        std::vector<std::string> used, unused;
    } cases[] = {
        {0, 0, {"μ(t)", "ν(t)"}, {"Q0(t)", "QL(t)", "k0", "kL", "h0", "hL"}},
        {1, 2, {"Q0(t)", "k0", "QL(t)", "hL"}, {"μ(t)", "ν(t)", "h0", "kL"}},
        {2, 1, {"Q0(t)", "h0", "QL(t)", "kL"}, {"μ(t)", "ν(t)", "k0", "hL"}},
    };
    for (const auto& c : cases) {
        boxes.SetKind(End::Left, c.left);
        boxes.SetKind(End::Right, c.right);
        std::map<std::string, std::string> rows;
        for (const ReportRow& row : ExperimentEntries(experiment, boxes))
            rows[row.name] = row.value;
        EXPECT_EQ(rows["Левый конец, x = 0"], KindName(c.left));
        EXPECT_EQ(rows["Правый конец, x = L"], KindName(c.right));
        for (const std::string& name : c.used)
            EXPECT_FALSE(rows[name].ends_with(kUnusedMark)) << name << " " << c.left << c.right;
        for (const std::string& name : c.unused)
            EXPECT_TRUE(rows[name].ends_with(kUnusedMark)) << name << " " << c.left << c.right;
    }

    // A list and not a map, because the place of the exact solution among the rows is checked
    // below.
    auto names = [&] {
        std::vector<std::string> all;
        for (const ReportRow& row : ExperimentEntries(experiment, boxes))
            all.push_back(row.name + "=" + row.value);
        return all;
    };
    // New entries give the step Δt itself, so m has no row until the mode is switched. Both modes
    // show the same step, as 0,1 / 30 = 0,00333...; with h = 0,2 and a² = 1, r is 0,00333... /
    // 0,04 = 0,08333.
    std::vector<std::string> deltaT = names();
    EXPECT_NE(std::find(deltaT.begin(), deltaT.end(), "Δt=0,00333333333333333"), deltaT.end());
    EXPECT_EQ(std::find(deltaT.begin(), deltaT.end(), "m=30"), deltaT.end());
    boxes.SetDeltaTMode(false);
    std::vector<std::string> tm = names();
    for (const char* entry :
         {"T=0,1", "m=30", "Δt = T/m=0,00333333333333333", "Коэффициент сходимости r = a²·Δt/h²=0,08333"})
        EXPECT_NE(std::find(tm.begin(), tm.end(), entry), tm.end()) << entry;

    // The exact solution only when one is given, after u(x,0).
    EXPECT_EQ(std::count_if(tm.begin(), tm.end(), [](const std::string& e) { return e.starts_with(kExactEntry); }), 0);
    ASSERT_EQ(experiment.SetFuncU("x*t"), "");
    const std::vector<std::string> exact = names();
    // The formula was given as "x*t" and is listed with blanks around the sign.
    const auto at = std::find(exact.begin(), exact.end(), std::string(kExactEntry) + "=x * t");
    ASSERT_NE(at, exact.end());
    EXPECT_TRUE((at - 1)->starts_with("Начальное условие"));
}

// The entries and the statement name the scheme and its weight; the statement keeps its own
// sentence of the explicit scheme.
TEST_F(LabReportTest, TheSchemeIsNamedWithItsWeightAndThreshold)
{
    auto rows = [&] {
        std::map<std::string, std::string> all;
        for (const ReportRow& row : ExperimentEntries(experiment, boxes))
            all[row.name] = row.value;
        return all;
    };
    // The threshold of a scheme with weight σ is r* = 1 / (2(1 - 2σ)): 0,5 for σ = 0, and none
    // from σ = 0,5 on, as the second half expects.
    std::map<std::string, std::string> explicitRows = rows();
    EXPECT_EQ(explicitRows["Разностная схема"], "явная (σ = 0)");
    EXPECT_EQ(explicitRows["Порог устойчивости r*"], "0,5");
    // count is used because operator[] would add the row it asks for.
    EXPECT_EQ(explicitRows.count("Неустойчивый расчёт"), 0u);
    // An empty text here leaves the statement's own sentence in place.
    EXPECT_EQ(StatementValuesOf(experiment, boxes).scheme, "");

    boxes.SetText(Box::Editsigma, "0,5");
    boxes.SetChecked(Check::Unstable, true);
    ASSERT_TRUE(ValidateEntries(boxes, experiment, Sender::None()).messages.empty());
    std::map<std::string, std::string> weighted = rows();
    EXPECT_EQ(weighted["Разностная схема"], "Кранка — Николсон (σ = 0,5)");
    EXPECT_EQ(weighted["Порог устойчивости r*"], "нет (устойчива при любом r)");
    EXPECT_EQ(weighted["Неустойчивый расчёт"], "разрешён");
    EXPECT_EQ(StatementValuesOf(experiment, boxes).scheme,
              "Решение находится по схеме с весами σ = 0,5 (Кранка — Николсон), устойчивой при любом r.");
}

}  // namespace
}  // namespace teplo
