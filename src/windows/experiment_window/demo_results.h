#pragma once
// What a student keeps of the demonstration, through the chart's context menu: the chart as a
// picture (a PNG or SVG file, or the clipboard), the current layer as CSV, reference curves
// pinned beside it and u(x,0), the map u(x,t) of the run so far and the lab report. It keeps
// the layer drawn and the history of the run, which starts afresh with every reset.

#include "results/lab_report.h"
#include "results/layer.h"
#include "results/pinned_layers.h"
#include "results/run_history.h"
#include "windows/experiment_window/run_map_window.h"

#include <QImage>
#include <QMenu>
#include <QObject>
#include <QPicture>
#include <QPointer>
#include <QSize>
#include <QString>

class QAction;
class QFileDialog;
class QWidget;

namespace teplo {

class DemoChart;
class EntryBoxes;
class LabaHost;
class ParamTable;
class TExperiment;

// The experiment window's parts the results read.
struct DemoSources {
    QWidget& window;  // owns the dialogs, the map window and the message boxes; names the experiment
    DemoChart& chart;
    LabaHost& host;
    const TExperiment& experiment;
    const EntryBoxes& entries;
    const ParamTable& params;
};

class DemoResults final : public QObject {
    Q_OBJECT

public:
    explicit DemoResults(const DemoSources& sources);
    ~DemoResults() override;

    // A reset of the demonstration: the history of the run starts afresh.
    void StartAfresh();
    // The layer the chart now shows, with its number: kept, and recorded in the history.
    void LayerDrawn(Layer layer);
    // The memory of the layer kept before the current one, for the next to be read into.
    Layer SpareLayer() { return std::move(spare_); }
    // The chart shows no layer.
    void LayerCleared();

    QMenu& Menu() { return menu_; }
    const RunHistory& History() const { return history_; }
    const PinnedLayers& Pinned() const { return pinned_; }
    RunMapWindow* MapWindow() const { return mapWindow_; }

    // The commands of the menu.
    void SaveChartPicture();
    void CopyChartPicture();
    void ExportLayer();
    void PinCurve();
    void ClearPinned();
    // "Показывать u(x,0)" ticked or not.
    void ShowInitial(bool shown);
    void ShowMap();
    void SaveReport();

private:
    QAction* NewAction(const char* name, const char* text, void (DemoResults::*command)());
    // The enabled states of the commands, from what there is.
    void UpdateCommands();
    void ShowReferences();
    // The name the user chose in the dialog, with its suffix; empty when cancelled.
    QString AskFileName(QFileDialog*& dialog, const char* name, const char* title, const QStringList& filters,
                        const QString& proposal);
    // Runs a command that writes a file, showing the reason when it could not.
    template <class Write>
    void Writing(Write&& write);
    // The chart as shown, recorded as drawing commands; replayed at any resolution or as vectors.
    QPicture ChartPicture() const;
    QImage ChartImage(double pixelRatio) const;
    QSize ChartSize() const;
    QString LayerFileName(const Layer& layer) const;
    // The report of the experiment as it stands.
    ReportInput ReportNow() const;

    DemoSources sources_;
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

    Layer current_;
    Layer spare_;
    bool hasLayer_ = false;
    Layer initial_;
    bool hasInitial_ = false;
    PinnedLayers pinned_;
    RunHistory history_;
};

}  // namespace teplo
