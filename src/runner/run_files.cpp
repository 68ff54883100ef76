#include "runner/run_files.h"

#include "engine/numbers.h"
#include "experiment/experiment.h"
#include "results/lab_report.h"
#include "results/layer_plot.h"
#include "results/output_file.h"
#include "results/picture_file.h"
#include "results/run_map.h"
#include "results/study_pictures.h"
#include "statement/statement_file.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <clocale>
#include <cmath>
#include <iostream>

namespace teplo {
namespace {

constexpr std::string_view kProgram = "teplo-run: ";
constexpr QSize kPlotSize(800, 500);
constexpr QSize kMapSize(800, 600);
// In the report, drawn for the page and twice as fine for print.
constexpr double kReportPixelRatio = 2;
// The printed layers kept: the plot draws 10 of them and the report tabulates 100, chosen
// evenly; this many bytes keep hundreds of layers of even 4000 nodes.
constexpr std::size_t kPrintedBudget = std::size_t{16} << 20;

const QString kStudyPlotHeading = QStringLiteral("График сходимости");
const QString kStudyTableHeading = QStringLiteral("Таблица сходимости");

// Writable arrays rather than literals, because QGuiApplication takes its arguments as char**.
char kProgramName[] = "teplo-run";
char kPlatformOption[] = "-platform";
char kOffscreen[] = "offscreen";

// Qt's own notes (such as on a missing XDG_RUNTIME_DIR) are none of the run's messages, which
// stderr keeps one to a line; only what is critical goes out.
void QtMessage(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::cerr << kProgram << "Qt: " << message.toStdString() << '\n';
}

std::unique_ptr<QGuiApplication> OffscreenApplication(int& argc, char** argv)
{
    // Installed before the application is made, so that what Qt says while starting is filtered
    // too.
    qInstallMessageHandler(QtMessage);
    auto app = std::make_unique<QGuiApplication>(argc, argv);
    // The application has set the C library's locale from the environment: the numbers
    // written with printf keep their point.
    std::setlocale(LC_NUMERIC, "C");
    return app;
}

QString FileName(const std::string& path) { return QFile::decodeName(path.c_str()); }

// Copies the chosen layers out of the history, so the result stays valid on its own.
std::vector<Layer> LayersChosen(const RunHistory& history, std::size_t most)
{
    std::vector<Layer> layers;
    for (std::size_t k : EvenlyChosen(history.LayerCount(), most))
        layers.push_back(history.LayerAt(k));
    return layers;
}

DrawPicture PlotDrawing(const std::vector<Layer>& layers, const std::vector<Layer>& exact, const RunHistory& printed)
{
    return [&layers, &exact, &printed](QPainter& painter, const QRect& area) {
        DrawLayerPlot(painter, area, layers, DecimalSeparator(), printed.RecordedCount(), exact);
    };
}

// Says a failure to write on `err`, after the option that named the file; false then.
template <class Save>
bool Written(const char* option, Save&& save, std::ostream& err)
{
    try {
        save();
        return true;
    } catch (const ResultWriteError& e) {
        QString text = QString::fromUtf8(e.what());
        if (!text.isEmpty())
            text[0] = text[0].toLower();
        err << kProgram << option << ": " << text.toStdString() << '\n';
        return false;
    }
}

}  // namespace

RunFiles::RunFiles(const RunOptions& options)
    : argc_(3), argv_{kProgramName, kPlatformOption, kOffscreen, nullptr}, app_(OffscreenApplication(argc_, argv_)),
      name_(QFileInfo(FileName(options.file)).fileName()), plot_{"--plot", FileName(options.plot)},
      map_{"--map", FileName(options.map)}, report_{"--report", FileName(options.report)}, printed_(kPrintedBudget),
      printedExact_(kPrintedBudget)
{
}

RunFiles::~RunFiles() = default;

bool RunFiles::Prepare(std::ostream& err)
{
    if (!report_.Asked())
        return true;
    // applicationDirPath needs a living application object, which the constructor has made.
    const std::vector<std::filesystem::path> candidates =
        StatementFileCandidates(QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString());
    statement_ = QFile::decodeName(FindStatementFile(candidates).c_str());
    // A missing statement is no failure: the reason is said, statement_ stays empty and the run
    // goes on.
    if (statement_.isEmpty()) {
        err << kProgram << "не найден файл постановки задачи " << kStatementFile << " (искали:";
        for (const std::filesystem::path& candidate : candidates)
            err << ' ' << candidate.lexically_normal().string();
        err << "); отчёт записывается без неё\n";
    }
    return true;
}

void RunFiles::Layer(long long step, const TExperiment& experiment, bool printed, std::span<const double> exact)
{
    const bool mapped = map_.Asked() || report_.Asked();
    const bool kept = printed && (plot_.Asked() || report_.Asked());
    if (!mapped && !kept)
        return;
    teplo::Layer layer = CurrentLayer(experiment, step);
    if (mapped)
        history_.Record(layer);
    if (!kept)
        return;
    printed_.Record(layer);
    if (experiment.HasExact()) {
        // A layer where U is not had keeps its place, without values.
        for (std::size_t i = 0; i < layer.u.size(); ++i)
            layer.u[i] = i < exact.size() ? exact[i] : std::nan("");
        printedExact_.Record(layer);
    }
}

std::vector<Layer> RunFiles::ExactChosen() const
{
    return printedExact_.Empty() ? std::vector<teplo::Layer>{} : LayersChosen(printedExact_, kMostPlotCurves);
}

bool RunFiles::Write(const TExperiment& experiment, const EntryBoxes& boxes, const ParamTable& params,
                     std::ostream& err)
{
    bool written = true;
    if (plot_.Asked()) {
        const std::vector<teplo::Layer> layers = LayersChosen(printed_, kMostPlotCurves), exact = ExactChosen();
        written = Written(
            plot_.option, [&] { SavePicture(plot_.file, kPlotSize, 1, PlotDrawing(layers, exact, printed_)); }, err);
    }
    if (map_.Asked())
        written = Written(
                      map_.option, [&] { SaveRunMap(map_.file, history_, kMapSize, DecimalSeparator()); }, err) &&
                  written;
    if (report_.Asked())
        written = WriteReport(experiment, boxes, params, err) && written;
    return written;
}

bool RunFiles::WriteReport(const TExperiment& experiment, const EntryBoxes& boxes, const ParamTable& params,
                           std::ostream& err) const
{
    const std::vector<teplo::Layer> plotted = LayersChosen(printed_, kMostPlotCurves), exact = ExactChosen();
    ReportInput input = ReportStart();
    input.layers = LayersChosen(printed_, kMostTableLayers);
    input.layerCount = printed_.RecordedCount();
    input.chart = PictureImage(kReportPictureSize, kReportPixelRatio, PlotDrawing(plotted, exact, printed_));
    input.map = RunMapImage(history_, kReportPictureSize, DecimalSeparator(), kReportPixelRatio);
    return Written(
        report_.option, [&] { SaveLabReport(report_.file, experiment, boxes, params, input); }, err);
}

ReportInput RunFiles::ReportStart() const
{
    ReportInput input;
    input.name = name_;
    // The date is that of the writing, not of the start of the run.
    input.made = QDateTime::currentDateTime();
    input.statementFile = statement_;
    return input;
}

bool RunFiles::WriteStudy(const StudyResult& study, const TExperiment& experiment, const EntryBoxes& boxes,
                          const ParamTable& params, std::ostream& err)
{
    const SeriesPlot plot = StudyPlot(study, DecimalSeparator());
    const DrawPicture drawing = [&plot](QPainter& painter, const QRect& area) {
        DrawSeriesPlot(painter, area, plot, DecimalSeparator());
    };
    bool written = true;
    if (plot_.Asked())
        written = Written(
            plot_.option, [&] { SavePicture(plot_.file, kPlotSize, 1, drawing); }, err);
    if (report_.Asked()) {
        ReportInput input = ReportStart();
        input.pictures.push_back({kStudyPlotHeading, PictureImage(kReportPictureSize, kReportPixelRatio, drawing)});
        input.tables.push_back(
            {kStudyTableHeading, StudyNote(study, DecimalSeparator()), StudyTable(study, DecimalSeparator())});
        written = Written(
                      report_.option, [&] { SaveLabReport(report_.file, experiment, boxes, params, input); }, err) &&
                  written;
    }
    return written;
}

}  // namespace teplo
