#include "windows/experiment_window/demo_results.h"

#include "engine/numbers.h"
#include "experiment/validation.h"
#include "results/curve_colours.h"
#include "results/lab_report.h"
#include "results/layer_csv.h"
#include "results/output_file.h"
#include "results/picture_file.h"
#include "results/run_map.h"
#include "windows/application.h"
#include "windows/experiment_window/demo_chart.h"
#include "windows/experiment_window/form_laba.h"
#include "windows/experiment_window/run_map_window.h"
#include "windows/message_box.h"

#include <QAction>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPicture>

#include <algorithm>

namespace teplo {
namespace {

// A saved picture has at least twice the pixels of the chart shown, so that it stays sharp in
// a report or on a slide.
constexpr double kLeastPictureRatio = 2;
constexpr QSize kReportMapSize(720, 450);
const QColor kInitialColour(Qt::black);

const char* const kPngFilter = "Рисунок PNG (*.png)";
const char* const kSvgFilter = "Рисунок SVG (*.svg)";

QString FromUtf8(const char* text) { return QString::fromUtf8(text); }

// Draws a recorded picture over the area it was recorded for.
DrawPicture Replay(const QPicture& picture)
{
    return [&picture](QPainter& painter, const QRect& area) { painter.drawPicture(area.topLeft(), picture); };
}

// The wait cursor while a long command runs, whichever way it ends.
class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The suffix of the first pattern of a filter: "png" of "Рисунок PNG (*.png)".
QString FilterSuffix(const QString& filter)
{
    const qsizetype dot = filter.indexOf(QStringLiteral("*."));
    return dot < 0 ? QString() : filter.mid(dot + 2).section(QLatin1Char(')'), 0, 0).section(QLatin1Char(' '), 0, 0);
}

QFileDialog* NewSaveDialog(QWidget* parent, const char* name, const char* title, const QStringList& filters)
{
    auto* dialog = new QFileDialog(parent, FromUtf8(title));
    dialog->setObjectName(QString::fromLatin1(name));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters(filters);
    dialog->setDefaultSuffix(FilterSuffix(filters.front()));
    // A name typed without a suffix takes that of the file type chosen.
    QObject::connect(dialog, &QFileDialog::filterSelected, dialog,
                     [dialog](const QString& filter) { dialog->setDefaultSuffix(FilterSuffix(filter)); });
    return dialog;
}

}  // namespace

DemoResults::DemoResults(const DemoSources& sources) : sources_(sources)
{
    menu_.setObjectName(QStringLiteral("ChartMenu"));
    savePicture_ = NewAction("ItemSavePicture", "Сохранить изображение…", &DemoResults::SaveChartPicture);
    copyPicture_ = NewAction("ItemCopyPicture", "Копировать изображение", &DemoResults::CopyChartPicture);
    exportLayer_ = NewAction("ItemExportLayer", "Экспорт слоя в CSV…", &DemoResults::ExportLayer);
    menu_.addSeparator();
    pinCurve_ = NewAction("ItemPinCurve", "Закрепить кривую", &DemoResults::PinCurve);
    clearPinned_ = NewAction("ItemClearPinned", "Убрать закреплённые", &DemoResults::ClearPinned);
    showInitial_ = new QAction(FromUtf8("Показывать u(x,0)"), &sources_.window);
    showInitial_->setObjectName(QStringLiteral("ItemShowInitial"));
    showInitial_->setCheckable(true);
    connect(showInitial_, &QAction::toggled, this, [this] { RunReportingErrors([&] { ShowReferences(); }); });
    menu_.addAction(showInitial_);
    menu_.addSeparator();
    NewAction("ItemRunMap", "Карта u(x,t)…", &DemoResults::ShowMap);
    saveReport_ = NewAction("ItemSaveReport", "Сохранить отчёт (PDF)…", &DemoResults::SaveReport);

    DemoChart& chart = sources_.chart;
    chart.setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area tells the place in its viewport.
    connect(&chart, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { menu_.exec(sources_.chart.viewport()->mapToGlobal(at)); });
    UpdateCommands();
}

// The map window reads the history, which goes with this.
DemoResults::~DemoResults() { delete mapWindow_; }

QAction* DemoResults::NewAction(const char* name, const char* text, void (DemoResults::*command)())
{
    auto* action = new QAction(FromUtf8(text), &sources_.window);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, [this, command] { RunReportingErrors([&] { (this->*command)(); }); });
    menu_.addAction(action);
    return action;
}

void DemoResults::UpdateCommands()
{
    for (QAction* needsLayer : {savePicture_, copyPicture_, exportLayer_, pinCurve_, saveReport_})
        needsLayer->setEnabled(hasLayer_);
    clearPinned_->setEnabled(!pinned_.Empty());
}

void DemoResults::StartAfresh() { history_.Clear(); }

void DemoResults::LayerDrawn(Layer layer)
{
    std::swap(spare_, current_);
    current_ = std::move(layer);
    history_.Record(current_);
    if (mapWindow_)
        mapWindow_->HistoryChanged();
    if (current_.number == 0) {
        initial_ = current_;
        hasInitial_ = true;
        if (showInitial_->isChecked())
            ShowReferences();
    }
    if (!hasLayer_) {
        hasLayer_ = true;
        UpdateCommands();
    }
}

void DemoResults::LayerCleared()
{
    hasLayer_ = false;
    UpdateCommands();
}

void DemoResults::ShowReferences()
{
    std::vector<ReferenceLine> lines;
    if (showInitial_->isChecked() && hasInitial_)
        lines.push_back({QStringLiteral("u(x,0)"), kInitialColour, Qt::DashLine, LayerPoints(initial_)});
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

void DemoResults::ShowInitial(bool shown) { showInitial_->setChecked(shown); }

void DemoResults::ShowMap()
{
    if (!mapWindow_) {
        mapWindow_ = new RunMapWindow(history_, &sources_.window);
        mapWindow_->setWindowTitle(QStringLiteral("Карта u(x,t) — ") + sources_.window.windowTitle());
        mapWindow_->PlaceBeside(sources_.window);
    }
    mapWindow_->show();
    mapWindow_->raise();
    mapWindow_->activateWindow();
}

QString DemoResults::AskFileName(QFileDialog*& dialog, const char* name, const char* title,
                                 const QStringList& filters, const QString& proposal)
{
    if (!dialog)
        dialog = NewSaveDialog(&sources_.window, name, title, filters);
    dialog->selectFile(proposal);
    QString chosen = sources_.host.ChooseResultFile(*dialog);
    if (!chosen.isEmpty() && QFileInfo(chosen).suffix().isEmpty())
        chosen += QLatin1Char('.') + dialog->defaultSuffix();
    return chosen;
}

template <class Write>
void DemoResults::Writing(Write&& write)
{
    try {
        write();
    } catch (const ResultWriteError& error) {
        ShowMessage(&sources_.window, FromUtf8(kCaptionError), QString::fromUtf8(error.what()), QMessageBox::Warning);
    }
}

QSize DemoResults::ChartSize() const { return sources_.chart.viewport()->size(); }

QPicture DemoResults::ChartPicture() const
{
    QPicture picture;
    QPainter painter(&picture);
    sources_.chart.Render(painter, QRectF(QPointF(0, 0), ChartSize()));
    painter.end();
    return picture;
}

QImage DemoResults::ChartImage(double pixelRatio) const { return PictureImage(ChartSize(), pixelRatio, Replay(ChartPicture())); }

// "Эксперимент №1, слой 30", for the file dialogs to propose.
QString DemoResults::LayerFileName(const Layer& layer) const
{
    return sources_.window.windowTitle() + QStringLiteral(", слой %1").arg(layer.number);
}

// What is saved is what the chart showed at the command: the demonstration may go on while the
// dialog asks for a name.
void DemoResults::SaveChartPicture()
{
    const QPicture chart = ChartPicture();
    const QSize size = ChartSize();
    const QString path = AskFileName(pictureDialog_, "SavePictureDialog", "Сохранение изображения графика",
                                     {FromUtf8(kPngFilter), FromUtf8(kSvgFilter)}, LayerFileName(current_));
    if (path.isEmpty())
        return;
    const double ratio = std::max(kLeastPictureRatio, sources_.chart.devicePixelRatioF());
    Writing([&] { SavePicture(path, size, ratio, Replay(chart)); });
}

void DemoResults::CopyChartPicture()
{
    QGuiApplication::clipboard()->setImage(ChartImage(sources_.chart.devicePixelRatioF()));
}

void DemoResults::ExportLayer()
{
    const Layer layer = current_;
    const QString path = AskFileName(layerDialog_, "ExportLayerDialog", "Экспорт слоя в CSV",
                                     {FromUtf8("Таблица CSV (*.csv)")}, LayerFileName(layer));
    if (path.isEmpty())
        return;
    const std::string text = LayerCsv(layer, DecimalSeparator());
    Writing([&] { SaveResultFile(path, QByteArray::fromStdString(text)); });
}

ReportInput DemoResults::ReportNow() const
{
    ReportInput input;
    input.name = sources_.window.windowTitle();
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
    input.chart = ChartImage(kLeastPictureRatio);
    if (history_.LayerCount() > 1) {
        const QSize size = mapWindow_ && mapWindow_->isVisible() ? mapWindow_->size() : kReportMapSize;
        input.map = RunMapImage(history_, size, DecimalSeparator(), kLeastPictureRatio);
    }
    return input;
}

void DemoResults::SaveReport()
{
    const ReportInput input = [this] {
        const WaitCursor drawing;
        return ReportNow();
    }();
    const QString path = AskFileName(reportDialog_, "SaveReportDialog", "Сохранение отчёта",
                                     {FromUtf8("Документ PDF (*.pdf)")}, input.name + QStringLiteral(", отчёт"));
    if (path.isEmpty())
        return;
    const WaitCursor writing;
    Writing([&] { SaveLabReport(path, sources_.experiment, sources_.entries, sources_.params, input); });
}

}  // namespace teplo
