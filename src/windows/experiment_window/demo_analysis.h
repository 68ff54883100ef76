#pragma once
// What the experiment window tells of the accuracy of its run: the exact solution beside the
// curve (a dashed reference line, and the layer's error in the chart's title), the views of the
// run in the window «Анализ решения», and the convergence study in its dialog; the views and
// the last study go into the lab report.

#include "analysis/convergence_study.h"
#include "analysis/exact_layer.h"
#include "analysis/run_analysis.h"
#include "analysis/scheme_comparison.h"
#include "results/analysis_views.h"
#include "results/lab_report.h"
#include "results/layer.h"
#include "windows/experiment_window/chart_references.h"

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

namespace teplo {

class AnalysisWindow;
class ConvergenceDialog;
class DemoResults;
struct DemoSources;

class DemoAnalysis final : public QObject {
    Q_OBJECT

public:
    DemoAnalysis(DemoResults& results, const DemoSources& sources);
    ~DemoAnalysis() override;

    void StartAfresh();
    // A layer computed, drawn or not: U at its nodes, the views fed.
    void LayerComputed(const Layer& layer);
    // The layer drawn, the last computed: U beside it, its error in the chart's title. Whether the
    // reference lines are to be drawn anew, as they are while U is shown or when it goes.
    bool LayerDrawn(const Layer& layer);
    // U at the layer drawn, when it was had.
    void AddReferences(std::vector<ReferenceLine>& lines) const;
    // The views that have a curve (the error whenever U gives it, the others once the window
    // was opened), and the last study.
    void AddToReport(ReportInput& input) const;

    // The commands: the window «Анализ решения», the dialog of the study, a new x₀ (the reason
    // it cannot be taken, empty when it is).
    void ShowAnalysis();
    void StudyConvergence();
    QString ChoosePoint(double x0);
    // The window and the dialog name the experiment as its title does.
    void ShowTitles();

    const RunAnalysis& Analysis() const { return analysis_; }
    // The error of each compared scheme over the run, while schemes are compared.
    const ComparedErrors& Compared() const { return compared_; }
    // Their curves in the error view, each in its scheme's colour.
    std::vector<PlotCurve> ComparedErrorCurves() const;
    const ExactLayer& Exact() const { return exact_; }
    AnalysisWindow* Window() const;
    ConvergenceDialog* Dialog() const;

private:
    // What the error view says while it has nothing to draw.
    QString ErrorNote() const;
    // U at the layer's time as the chart draws it: at the nodes, and between them on a coarse
    // grid, so that it shows the curve itself.
    QList<QPointF> ExactLine(const Layer& layer) const;
    void SaveView(AnalysisView view);
    void ExportView(AnalysisView view);
    void SavePlot(const SeriesPlot& plot, QSize size, const QString& proposal);
    // What the legend says of every scheme of the layer drawn, and the error view of the run.
    SchemeErrors ErrorsOfLayer(const Layer& layer, const std::vector<Layer>& compared) const;
    void NameCompared(const Layer& layer);
    ViewOptions Options() const;
    void AddCompared(ViewOptions& options) const;

    DemoResults& results_;
    const DemoSources& sources_;
    RunAnalysis analysis_;
    ExactLayer exact_;  // of the layer computed last
    std::int64_t exactNumber_ = -1;
    QList<QPointF> exactLine_;
    bool exactShown_ = false;
    bool pointChosen_ = false;
    Layer last_;  // the layer drawn last, without its nodes and values
    QPointer<AnalysisWindow> window_;
    QPointer<ConvergenceDialog> dialog_;
    std::optional<StudyResult> study_;
    ComparedErrors compared_;
    std::vector<Layer> computed_;  // the compared layers computed last, their memory kept
};

}  // namespace teplo
