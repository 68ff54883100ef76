#pragma once
// What a student keeps of the demonstration, through the chart's context menu: the chart as a
// picture (a PNG or SVG file, or the clipboard), the current layer as CSV, reference curves
// pinned beside it and u(x,0), the map u(x,t) of the run so far and the lab report. It keeps
// the layer drawn and the history of the run, which starts afresh with every reset.

#include "results/lab_report.h"
#include "results/layer.h"
#include "results/pinned_layers.h"
#include "results/run_history.h"
#include "windows/experiment_window/demo_analysis.h"
#include "windows/experiment_window/layer_system_window.h"
#include "windows/experiment_window/result_files.h"
#include "windows/experiment_window/run_map_window.h"

#include <QImage>
#include <QMenu>
#include <QObject>
#include <QPicture>
#include <QPointer>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QFileDialog;
class QWidget;

namespace teplo {

class DemoChart;
class DemoComparison;
class EntryBoxes;
class LabaHost;
class ParamTable;
class TExperiment;
class TFormLaba;

// The experiment window's parts the results read.
struct DemoSources {
    TFormLaba& window;  // owns the dialogs, the map window and the message boxes; names the experiment
    DemoChart& chart;
    LabaHost& host;
    TExperiment& experiment;  // evaluates U beside the layers
    const EntryBoxes& entries;
    const ParamTable& params;
    const DemoComparison& comparison;  // the weights compared beside the experiment's own
};

class DemoResults final : public QObject {
    Q_OBJECT

public:
    explicit DemoResults(const DemoSources& sources);
    ~DemoResults() override;

    // A reset of the demonstration: the history of the run starts afresh.
    void StartAfresh();
    // Every layer the demonstration computes, drawn or not, with its number: recorded in the
    // history of the run.
    void LayerComputed(const TExperiment& experiment, std::int64_t number);
    // The layer the chart now shows, with its number: kept.
    void LayerDrawn(Layer layer);
    // The experiment's current layer, numbered, to be drawn: the one computed last when it is that
    // layer, else read anew; either way into memory kept from layer to layer.
    Layer LayerToDraw(const TExperiment& experiment, std::int64_t number);
    // The chart shows no layer.
    void LayerCleared();

    QMenu& Menu() { return menu_; }
    const RunHistory& History() const { return history_; }
    const PinnedLayers& Pinned() const { return pinned_; }
    RunMapWindow* MapWindow() const { return mapWindow_; }
    DemoAnalysis& Analysis() { return *analysis_; }

    // The commands of the menu.
    void SaveChartPicture();
    void CopyChartPicture();
    void ExportLayer();
    void PinCurve();
    void ClearPinned();
    // "Показывать u(x,0)" ticked or not.
    void ShowInitial(bool shown);
    void ShowMap();
    // The lab report as a PDF, with the charts added to it, which it takes: the next report begins
    // without them.
    void SaveReport();
    // «Добавить график в отчет»: the chart as it is now, drawn for the page, kept for the next
    // report. Says when it was taken, for the status bar; none, with the reason shown, when the
    // chart shows no layer or the report holds kMostReportFigures.
    std::optional<QString> AddChartToReport();
    std::size_t AddedChartCount() const { return added_.size(); }
    void ShowAnalysis();
    void StudyConvergence();
    // «Система слоя…»: the system of the layer drawn, while the demonstration stands, n <= 20.
    void ShowLayerSystem();
    LayerSystemWindow* SystemWindow() const { return systemWindow_; }

    // For the analysis: the name of a picture or a table to write, asked as the chart's commands
    // ask; empty when cancelled. Then the writing, its failure shown.
    QString AskPictureFile(const QString& proposal);
    QString AskCsvFile(const QString& proposal);
    void WriteReporting(const std::function<void()>& write);

    // The report of the experiment as it stands, its chart and map drawn for the page.
    ReportInput ReportNow() const;

private:
    QAction* NewAction(const char* name, const char* text, void (DemoResults::*command)());
    void ShowTitles();
    // The enabled states of the commands, from what there is.
    void UpdateCommands();
    void ShowReferences();
    // The chart as shown, recorded as drawing commands; replayed at any resolution or as vectors.
    QPicture ChartPicture() const;
    // The chart drawn for the report's page, whatever the window's shape.
    QImage ChartForThePage() const;
    QSize ChartSize() const;
    QString LayerFileName(const Layer& layer) const;
    // Why the system of the layer drawn is not shown now, or none.
    std::optional<QString> SystemRefusal() const;
    void ShowSystemOfLayer();

    DemoSources sources_;
    ResultFiles files_;
    QMenu menu_;
    QAction* savePicture_ = nullptr;
    QAction* copyPicture_ = nullptr;
    QAction* exportLayer_ = nullptr;
    QAction* pinCurve_ = nullptr;
    QAction* clearPinned_ = nullptr;
    QAction* showInitial_ = nullptr;
    QAction* saveReport_ = nullptr;
    QFileDialog* pictureDialog_ = nullptr;
    QFileDialog* layerDialog_ = nullptr;
    QFileDialog* reportDialog_ = nullptr;
    QPointer<RunMapWindow> mapWindow_;
    std::unique_ptr<DemoAnalysis> analysis_;
    QPointer<LayerSystemWindow> systemWindow_;  // once opened, its system goes into the report

    Layer computed_;  // the scratch of LayerComputed, its memory kept from layer to layer
    bool computedUndrawn_ = false;
    Layer current_;
    Layer spare_;
    bool hasLayer_ = false;
    Layer initial_;
    bool hasInitial_ = false;
    PinnedLayers pinned_;
    RunHistory history_;
    // The charts added to the next report, as PNG: a report's worth of them in a few megabytes.
    struct AddedChart {
        QByteArray png;
        std::int64_t layer = 0;
        double t = 0;
    };
    std::vector<AddedChart> added_;
};

}  // namespace teplo
