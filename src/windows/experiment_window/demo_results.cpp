#include "windows/experiment_window/demo_results.h"

#include "engine/numbers.h"
#include "experiment/experiment.h"
#include "form/layer_system.h"
#include "results/curve_colours.h"
#include "results/lab_report.h"
#include "results/layer_csv.h"
#include "results/picture_file.h"
#include "results/run_map.h"
#include "windows/application.h"
#include "windows/experiment_window/demo_chart.h"
#include "windows/experiment_window/form_laba.h"
#include "windows/experiment_window/run_map_menu.h"
#include "windows/experiment_window/run_map_window.h"
#include "windows/message_box.h"

#include <QAction>
#include <QBuffer>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPicture>

#include <algorithm>

namespace teplo {
namespace {

const QColor kInitialColour(Qt::black);
const char* const kCaptionWarning = "предупреждение";

QString FromUtf8(const char* text) { return QString::fromUtf8(text); }

// Draws a recorded picture over the area it was recorded for.
DrawPicture Replay(const QPicture& picture)
{
    // The picture is captured by reference, so it must outlive the returned function. Only the
    // area's corner is used: drawPicture moves the recording there and does not stretch it to the
    // area.
    return [&picture](QPainter& painter, const QRect& area) { painter.drawPicture(area.topLeft(), picture); };
}

// The wait cursor while a long command runs, whichever way it ends.
class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    // Qt stacks override cursors, so each push needs exactly one pop; a copy would pop a second
    // time.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

DemoResults::DemoResults(const DemoSources& sources) : sources_(sources), files_(sources.window, sources.host)
{
    menu_.setObjectName(QStringLiteral("ChartMenu"));
    menu_.addAction(sources_.host.StepAction());
    menu_.addSeparator();
    savePicture_ = NewAction("ItemSavePicture", "Сохранить изображение…", &DemoResults::SaveChartPicture);
    copyPicture_ = NewAction("ItemCopyPicture", "Копировать изображение", &DemoResults::CopyChartPicture);
    exportLayer_ = NewAction("ItemExportLayer", "Экспорт слоя в CSV…", &DemoResults::ExportLayer);
    menu_.addSeparator();
    pinCurve_ = NewAction("ItemPinCurve", "Закрепить кривую", &DemoResults::PinCurve);
    clearPinned_ = NewAction("ItemClearPinned", "Убрать закреплённые", &DemoResults::ClearPinned);
    showInitial_ = new QAction(FromUtf8("Показывать u(x,0)"), &sources_.window);
    showInitial_->setObjectName(QStringLiteral("ItemShowInitial"));
    showInitial_->setCheckable(true);
    connect(showInitial_, &QAction::toggled, this,
            [this] { RunReportingErrors(&sources_.window, [&] { ShowReferences(); }); });
    menu_.addAction(showInitial_);
    menu_.addSeparator();
    NewAction("ItemRunMap", "Карта u(x,t)…", &DemoResults::ShowMap);
    NewAction("ItemAnalysis", "Анализ решения…", &DemoResults::ShowAnalysis);
    NewAction("ItemConvergence", "Исследование сходимости…", &DemoResults::StudyConvergence);
    NewAction("ItemLayerSystem", "Система слоя…", &DemoResults::ShowLayerSystem);
    saveReport_ = NewAction("ItemSaveReport", "Сохранить отчёт (PDF)…", &DemoResults::SaveReport);
    analysis_ = std::make_unique<DemoAnalysis>(*this, sources_);

    DemoChart& chart = sources_.chart;
    chart.setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area tells the place in its viewport. The window asked becomes the active one,
    // on which the main window's «Шаг» acts.
    connect(&chart, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (auto* frame = qobject_cast<QMdiSubWindow*>(sources_.window.parentWidget()); frame && frame->mdiArea())
            frame->mdiArea()->setActiveSubWindow(frame);
        menu_.exec(sources_.chart.viewport()->mapToGlobal(at));
    });
    UpdateCommands();
    // The windows of the experiment name it as its title does.
    connect(&sources_.window, &QWidget::windowTitleChanged, this, &DemoResults::ShowTitles);
}

void DemoResults::ShowTitles()
{
    if (mapWindow_)
        mapWindow_->setWindowTitle(QStringLiteral("Карта u(x,t) — ") + sources_.window.Caption());
    if (systemWindow_)
        systemWindow_->setWindowTitle(QStringLiteral("Система слоя — ") + sources_.window.Caption());
    analysis_->ShowTitles();
}

// The map window reads the history, which goes with this; so does the analysis.
DemoResults::~DemoResults()
{
    // Members die in reverse order of declaration, so history_ would go before analysis_ if this
    // were left to the compiler. mapWindow_ is a QPointer: if the window is already gone it is
    // null and the delete does nothing.
    analysis_.reset();
    delete mapWindow_;
}

QAction* DemoResults::NewAction(const char* name, const char* text, void (DemoResults::*command)())
{
    // The window owns the action, but the connection's context is this object, so the command is
    // cut off once the results are destroyed.
    auto* action = new QAction(FromUtf8(text), &sources_.window);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this,
            [this, command] { RunReportingErrors(&sources_.window, [&] { (this->*command)(); }); });
    menu_.addAction(action);
    return action;
}

void DemoResults::UpdateCommands()
{
    for (QAction* needsLayer : {savePicture_, copyPicture_, exportLayer_, pinCurve_, saveReport_})
        needsLayer->setEnabled(hasLayer_);
    // Depends on the pins alone: they outlive LayerCleared and can be removed with no layer shown.
    clearPinned_->setEnabled(!pinned_.Empty());
}

void DemoResults::StartAfresh()
{
    history_.Clear();
    // Without this, a layer left from the earlier run could pass for a new one of equal number and
    // time, such as number 0 at t = 0.
    computedUndrawn_ = false;
    analysis_->StartAfresh();
}

void DemoResults::LayerComputed(const TExperiment& experiment, std::int64_t number)
{
    CurrentLayer(experiment, number, computed_);
    computedUndrawn_ = true;
    // Recorded before any drawing, since the next call overwrites computed_ whether or not this
    // layer was drawn.
    history_.Record(computed_);
    analysis_->LayerComputed(computed_);
}

Layer DemoResults::LayerToDraw(const TExperiment& experiment, std::int64_t number)
{
    // The layers' memory goes round: computed, drawn, spare.
    if (computedUndrawn_ && computed_.number == number && computed_.t == experiment.t()) {
        // computed_ is given away here, so the flag must drop: a second request for the same layer
        // reads the experiment instead. With buffers A computed, B spare and C current, A is
        // returned and B becomes the next scratch; LayerDrawn then makes A current and C spare.
        computedUndrawn_ = false;
        Layer layer = std::move(computed_);
        computed_ = std::move(spare_);
        return layer;
    }
    Layer layer = std::move(spare_);
    CurrentLayer(experiment, number, layer);
    return layer;
}

void DemoResults::LayerDrawn(Layer layer)
{
    std::swap(spare_, current_);
    current_ = std::move(layer);
    if (mapWindow_)
        mapWindow_->HistoryChanged();
    const bool exactMoved = analysis_->LayerDrawn(current_);
    if (current_.number == 0) {
        initial_ = current_;
        hasInitial_ = true;
    }
    if (exactMoved || (current_.number == 0 && showInitial_->isChecked()))
        ShowReferences();
    if (!hasLayer_) {
        hasLayer_ = true;
        UpdateCommands();
    }
    // The system shown follows the layer while the demonstration stands (a step, a stop).
    if (systemWindow_ && systemWindow_->isVisible() && sources_.window.DemoState != kDemoRunning)
        ShowSystemOfLayer();
}

void DemoResults::LayerCleared()
{
    // current_ keeps its old contents, so hasLayer_ alone tells whether they count.
    hasLayer_ = false;
    UpdateCommands();
}

void DemoResults::ShowReferences()
{
    std::vector<ReferenceLine> lines;
    analysis_->AddReferences(lines);
    // Ticking the item before a layer numbered 0 has been drawn adds no line; the line appears
    // once LayerDrawn receives one.
    if (showInitial_->isChecked() && hasInitial_)
        lines.push_back({QStringLiteral("u(x,0)"), kInitialColour, Qt::DashLine, LayerPoints(initial_)});
    // Pinned colours start at the table's second entry: colour 0 takes kCurveColours[1], colour 2
    // takes kCurveColours[3].
    for (const PinnedLayers::Pinned& pinned : pinned_.Items())
        lines.push_back({TimeText(pinned.layer.t), QColor(kCurveColours[1 + pinned.colour]), Qt::SolidLine,
                         LayerPoints(pinned.layer)});
    sources_.chart.SetReferences(std::move(lines));
}

void DemoResults::PinCurve()
{
    if (!hasLayer_ || !pinned_.Pin(current_))
        return;
    ShowReferences();
    UpdateCommands();
}

void DemoResults::ClearPinned()
{
    pinned_.Clear();
    ShowReferences();
    UpdateCommands();
}

// Goes through the action so that tick and chart agree; setting the state it already has emits
// nothing and redraws nothing.
void DemoResults::ShowInitial(bool shown) { showInitial_->setChecked(shown); }

void DemoResults::ShowAnalysis() { analysis_->ShowAnalysis(); }

void DemoResults::StudyConvergence() { analysis_->StudyConvergence(); }

std::optional<QString> DemoResults::SystemRefusal() const
{
    const std::int32_t n = sources_.experiment.n();
    if (sources_.window.DemoState == kDemoRunning)
        return QStringLiteral("Система слоя показывается, когда демонстрация приостановлена или остановлена.");
    if (n > kMostShownSystemIntervals)
        return QStringLiteral("Система слоя показывается при n не больше %1, а n = %2.")
            .arg(kMostShownSystemIntervals)
            .arg(n);
    if (!hasLayer_ || current_.number == 0)
        return QStringLiteral("Начальный слой задан функцией u(x,0), системы у него нет: сделайте шаг (F8).");
    return std::nullopt;
}

void DemoResults::ShowLayerSystem()
{
    if (const std::optional<QString> refusal = SystemRefusal()) {
        ShowMessage(&sources_.window, QString::fromUtf8(kCaptionWarning), *refusal, QMessageBox::Information);
        return;
    }
    if (!systemWindow_) {
        systemWindow_ = new LayerSystemWindow(&sources_.window);
        ShowTitles();
    }
    ShowSystemOfLayer();
}

void DemoResults::ShowSystemOfLayer()
{
    if (const std::optional<QString> refusal = SystemRefusal()) {
        systemWindow_->Show({refusal->toStdString(), {}, {}});
        return;
    }
    TExperiment& experiment = sources_.experiment;
    try {
        systemWindow_->Show(SystemTableOf(SystemOfLayer(experiment, current_.number), experiment, DecimalSeparator()));
    } catch (const std::exception& e) {
        systemWindow_->Show({e.what(), {}, {}});
    }
}

void DemoResults::ShowMap()
{
    if (!mapWindow_) {
        mapWindow_ = new RunMapWindow(history_, &sources_.window);
        ShowTitles();
        new RunMapMenu(*mapWindow_, history_, sources_.host, sources_.window.Name());
        mapWindow_->PlaceBeside(sources_.window);
    }
    mapWindow_->show();
    mapWindow_->raise();
    mapWindow_->activateWindow();
}

QString DemoResults::AskPictureFile(const QString& proposal)
{
    return files_.AskFileName(pictureDialog_, PictureDialog("SavePictureDialog", "Сохранение изображения графика"),
                              proposal);
}

QString DemoResults::AskCsvFile(const QString& proposal)
{
    return files_.AskFileName(layerDialog_, CsvDialog("ExportLayerDialog", "Экспорт в CSV"), proposal);
}

void DemoResults::WriteReporting(const std::function<void()>& write) { files_.Writing(write); }

QSize DemoResults::ChartSize() const { return sources_.chart.viewport()->size(); }

QPicture DemoResults::ChartPicture() const
{
    QPicture picture;
    QPainter painter(&picture);
    sources_.chart.Render(painter, QRectF(QPointF(0, 0), ChartSize()));
    // The recording is complete only after end(), which must therefore come before the picture is
    // returned.
    painter.end();
    return picture;
}

// "Эксперимент №1, слой 30", for the file dialogs to propose.
QString DemoResults::LayerFileName(const Layer& layer) const
{
    return sources_.window.Name() + QStringLiteral(", слой %1").arg(layer.number);
}

// What is saved is what the chart showed at the command: the demonstration may go on while the
// dialog asks for a name.
void DemoResults::SaveChartPicture()
{
    const QPicture chart = ChartPicture();
    // The size is read before the dialog opens, so it matches the recording even if the window is
    // resized meanwhile.
    files_.SavePictureAs(pictureDialog_, PictureDialog("SavePictureDialog", "Сохранение изображения графика"),
                         LayerFileName(current_), ChartSize(), sources_.chart.devicePixelRatioF(), Replay(chart));
}

void DemoResults::CopyChartPicture()
{
    // The temporary picture lives until the end of this statement, which covers the whole call
    // that replays it.
    ResultFiles::CopyPicture(ChartSize(), sources_.chart.devicePixelRatioF(), Replay(ChartPicture()));
}

void DemoResults::ExportLayer()
{
    // A copy, because LayerDrawn may replace current_ while the dialog is open.
    const Layer layer = current_;
    files_.SaveTextAs(layerDialog_, CsvDialog("ExportLayerDialog", "Экспорт слоя в CSV"), LayerFileName(layer),
                      [&layer] { return LayerCsv(layer, DecimalSeparator()); });
}

ReportInput DemoResults::ReportNow() const
{
    ReportInput input;
    input.name = sources_.window.Caption();
    input.made = QDateTime::currentDateTime();
    input.statementFile = sources_.host.StatementFile();
    // What the chart draws: u(x,0) when shown, the pinned curves, the current one.
    if (showInitial_->isChecked() && hasInitial_)
        input.layers.push_back(initial_);
    for (const PinnedLayers::Pinned& pinned : pinned_.Items())
        input.layers.push_back(pinned.layer);
    if (hasLayer_ && std::none_of(input.layers.begin(), input.layers.end(),
                                  [this](const Layer& layer) { return SameLayer(layer, current_); }))
        input.layers.push_back(current_);
    input.chart = ChartForThePage();
    for (const AddedChart& added : added_)
        input.figures.push_back({QImage::fromData(added.png, "PNG"), added.layer, added.t});
    if (history_.LayerCount() > 1)
        input.map = RunMapImage(history_, kReportPictureSize, DecimalSeparator(), kLeastPictureRatio);
    analysis_->AddToReport(input);
    if (systemWindow_ && !systemWindow_->Table().rows.empty()) {
        const SystemTable& system = systemWindow_->Table();
        ReportTable table{QStringLiteral("Система слоя"), QString::fromStdString(system.heading), {}};
        for (const std::string& title : system.titles)
            table.table.titles << QString::fromStdString(title);
        for (const std::vector<std::string>& row : system.rows) {
            QStringList cells;
            for (const std::string& cell : row)
                cells << QString::fromStdString(cell);
            table.table.rows.push_back(cells);
        }
        input.tables.push_back(std::move(table));
    }
    return input;
}

void DemoResults::SaveReport()
{
    const ReportInput input = [this] {
        const WaitCursor drawing;
        return ReportNow();
    }();
    const QString path =
        files_.AskFileName(reportDialog_, {"SaveReportDialog", "Сохранение отчёта", {FromUtf8("Документ PDF (*.pdf)")}},
                           sources_.window.Name() + QStringLiteral(", отчёт"));
    if (path.isEmpty())
        return;
    const WaitCursor writing;
    const std::size_t taken = input.figures.size();
    files_.Writing([&] {
        SaveLabReport(path, sources_.experiment, sources_.entries, sources_.params, input);
        added_.erase(added_.begin(), added_.begin() + static_cast<std::ptrdiff_t>(taken));
    });
}

QImage DemoResults::ChartForThePage() const
{
    return PictureImage(kReportPictureSize, kLeastPictureRatio, [this](QPainter& painter, const QRect& area) {
        sources_.chart.RenderAt(painter, area.size());
    });
}

std::optional<QString> DemoResults::AddChartToReport()
{
    QString refusal;
    if (!hasLayer_)
        refusal = QStringLiteral("На графике нет слоя: добавлять в отчёт нечего.");
    else if (added_.size() >= kMostReportFigures)
        refusal = QStringLiteral("В отчёт уже добавлено %1 графиков, больше он не примет.\n"
                                 "Сформируйте отчёт: следующий начнётся без них.")
                      .arg(kMostReportFigures);
    if (!refusal.isEmpty()) {
        ShowMessage(&sources_.window, QString::fromUtf8(kCaptionWarning), refusal, QMessageBox::Information);
        return std::nullopt;
    }
    AddedChart added{{}, current_.number, current_.t};
    QBuffer buffer(&added.png);
    buffer.open(QIODevice::WriteOnly);
    ChartForThePage().save(&buffer, "PNG");
    added_.push_back(std::move(added));
    return FigureMoment(current_.number, current_.t, DecimalSeparator());
}

}  // namespace teplo
