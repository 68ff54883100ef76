#pragma once
// The three views of a run's analysis, «Погрешность», «Точка наблюдения» and «Теплосодержание»,
// as plots over t and as CSV: for the analysis window, its pictures and the report.

#include "analysis/layer_measures.h"
#include "analysis/run_analysis.h"
#include "results/series_plot.h"

#include <QString>

#include <array>
#include <string>
#include <vector>

namespace teplo {

enum class AnalysisView { Error, Point, Heat };
inline constexpr std::array<AnalysisView, 3> kAnalysisViews{AnalysisView::Error, AnalysisView::Point,
                                                            AnalysisView::Heat};

QString ViewTitle(AnalysisView view);

// The error of the layer drawn, for the chart's title: "max|u − U| = 1,23E-4 при x = 4,2".
// An error as the views show it: three digits, the additions' one form.
QString ErrorFigure(double error, char separator);
QString LayerErrorText(const LayerError& error, char separator);

struct ViewOptions {
    bool logError = false;  // the error on a logarithmic axis, its zero of t = 0 left out
    char separator = ',';
    QString note;  // said in the plot while it has nothing to draw
    // While schemes are compared: the experiment's own, named after its error columns, and the
    // error curves of the others, drawn after them.
    QString scheme;
    std::vector<PlotCurve> comparedErrors;
};

SeriesPlot ViewPlot(const RunAnalysis& analysis, AnalysisView view, const ViewOptions& options);

// A comment line with the view's title, a line of column names, then t and the values of each
// point, parted by ';' where the decimal separator is a comma and by ',' otherwise, every number
// in the shortest form that reads back to the same double; a value not had is left empty.
std::string ViewCsv(const RunAnalysis& analysis, AnalysisView view, char decimalSeparator);

}  // namespace teplo
