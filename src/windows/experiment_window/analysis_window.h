#pragma once
// «Анализ решения»: three views of the run beside its experiment window, live while the
// demonstration runs: the error against the exact solution, u at an observation point x₀ with U
// beside it, and the heat content. Drawn anew from the analysis only while shown, at most every
// kLeastRedrawMs, so that the demonstration keeps its pace.

#include "results/analysis_views.h"

#include <QString>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace teplo {

class SeriesPlotView;

// What the window's commands do, in the experiment window that owns it.
struct AnalysisCommands {
    std::function<void(AnalysisView)> savePicture;
    std::function<void(AnalysisView)> exportCsv;
    // Takes x₀ as typed; the reason it cannot, empty when it could.
    std::function<QString(double)> choosePoint;
    // x₀ asked of a click on the chart, or no longer.
    std::function<void(bool)> askPoint;
    std::function<void()> study;
    // Adds the error curves of the schemes compared, when there are any, to a view's options.
    std::function<void(ViewOptions&)> compared;
};

class AnalysisWindow final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kLeastRedrawMs = 100;

    AnalysisWindow(const RunAnalysis& analysis, AnalysisCommands commands, QWidget* parent);

    void PlaceBeside(const QWidget& widget);

    // The analysis has changed; the views follow at their next redraw.
    void Changed() { changed_ = true; }
    // What the error view says while it has nothing to draw.
    void SetErrorNote(const QString& note);
    // x₀ as its box shows it.
    void ShowPoint(double x0);
    // Whether the view of x₀ asks a click on the chart for it («Указать на графике» held down);
    // it asks while that view is shown, until a click gives x₀.
    bool AskingPoint() const;
    void StopAsking();

    AnalysisView CurrentView() const;
    void ShowView(AnalysisView view);
    // A view's plot as the window draws it, and the size it draws it at.
    SeriesPlot PlotOf(AnalysisView view) const;
    QSize PlotSize() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* NewViewPage(AnalysisView view);
    void TakePoint();
    void RedrawIfChanged();

    const RunAnalysis& analysis_;
    AnalysisCommands commands_;
    QTabWidget* views_ = nullptr;
    std::array<SeriesPlotView*, 3> plots_{};
    QCheckBox* logError_ = nullptr;
    QLineEdit* pointBox_ = nullptr;
    QPushButton* pickPoint_ = nullptr;
    QString errorNote_;
    QTimer timer_;
    bool changed_ = true;
};

}  // namespace teplo
