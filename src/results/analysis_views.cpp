#include "results/analysis_views.h"

#include "base/figure_text.h"
#include "engine/numbers.h"
#include "results/curve_colours.h"
#include "results/layer_csv.h"

#include <cmath>
#include <vector>

namespace teplo {
namespace {

constexpr int kErrorDigits = 3;  // an error is read to three digits

// A column of a view: its name in the legend and in the CSV, and where it is in the series.
struct ViewColumn {
    const char* name;
    std::size_t column;
    Qt::PenStyle style;
};

const ThinnedSeries& SeriesOf(const RunAnalysis& analysis, AnalysisView view)
{
    // Heat leaves the switch for the return at the end, so every path returns a series; ColumnsOf,
    // YTitle and ViewTitle have the same shape.
    switch (view) {
    case AnalysisView::Error: return analysis.Errors();
    case AnalysisView::Point: return analysis.Points();
    case AnalysisView::Heat: break;
    }
    return analysis.Heat();
}

std::vector<ViewColumn> ColumnsOf(AnalysisView view)
{
    switch (view) {
    case AnalysisView::Error:
        return {{"max |u − U|", RunAnalysis::kErrorMax, Qt::SolidLine},
                {"L2-норма u − U", RunAnalysis::kErrorL2, Qt::SolidLine}};
    case AnalysisView::Point:
        return {{"u(x₀, t)", RunAnalysis::kPointU, Qt::SolidLine},
                {"U(x₀, t)", RunAnalysis::kPointExact, Qt::DashLine}};
    case AnalysisView::Heat: break;
    }
    return {{"Q(t)", 0, Qt::SolidLine}};
}

QString YTitle(AnalysisView view, const RunAnalysis& analysis, char separator)
{
    switch (view) {
    case AnalysisView::Error: return QStringLiteral("погрешность");
    case AnalysisView::Point:
        return QStringLiteral("u(x₀, t), x₀ = ") + QString::fromStdString(FigureText(analysis.Point(), separator));
    case AnalysisView::Heat: break;
    }
    return QStringLiteral("Q(t) = ∫ u dx от 0 до L");
}

// One finite value is enough; an empty series has none and gives false.
bool AnyFinite(const ThinnedSeries& series, std::size_t column)
{
    for (std::size_t k = 0; k < series.Size(); ++k)
        if (std::isfinite(series.Value(k, column)))
            return true;
    return false;
}

bool AnyFinitePoint(const PlotCurve& curve)
{
    return std::any_of(curve.points.begin(), curve.points.end(), [](const QPointF& p) { return std::isfinite(p.y()); });
}

}  // namespace

QString ErrorFigure(double error, char separator)
{
    return QString::fromStdString(FigureText(error, separator, kErrorDigits));
}

QString LayerErrorText(const LayerError& error, char separator)
{
    return QStringLiteral("max|u − U| = ") + ErrorFigure(error.max, separator) + QStringLiteral(" при x = ") +
           QString::fromStdString(FigureText(error.at, separator));
}

QString ViewTitle(AnalysisView view)
{
    switch (view) {
    case AnalysisView::Error: return QStringLiteral("Погрешность");
    case AnalysisView::Point: return QStringLiteral("Точка наблюдения");
    case AnalysisView::Heat: break;
    }
    return QStringLiteral("Теплосодержание");
}

SeriesPlot ViewPlot(const RunAnalysis& analysis, AnalysisView view, const ViewOptions& options)
{
    const ThinnedSeries& series = SeriesOf(analysis, view);
    SeriesPlot plot;
    plot.xTitle = QStringLiteral("t");
    plot.yTitle = YTitle(view, analysis, options.separator);
    plot.yLog = view == AnalysisView::Error && options.logError;
    plot.note = options.note;
    std::size_t colour = 0;
    for (const ViewColumn& column : ColumnsOf(view)) {
        // A value never had, U where none is given, makes no curve of its own.
        if (!AnyFinite(series, column.column))
            continue;
        QString name = QString::fromUtf8(column.name);
        if (view == AnalysisView::Error && !options.scheme.isEmpty())
            name += QStringLiteral(", ") + options.scheme;
        PlotCurve curve{name, QColor(kCurveColours[colour++]), column.style, false, {}};
        for (std::size_t k = 0; k < series.Size(); ++k)
            curve.points.emplace_back(series.T(k), series.Value(k, column.column));
        plot.curves.push_back(std::move(curve));
    }
    if (view == AnalysisView::Error)
        for (const PlotCurve& curve : options.comparedErrors)
            if (AnyFinitePoint(curve))
                plot.curves.push_back(curve);
    return plot;
}

std::string ViewCsv(const RunAnalysis& analysis, AnalysisView view, char decimalSeparator)
{
    const char field = CsvFieldSeparator(decimalSeparator);
    const ThinnedSeries& series = SeriesOf(analysis, view);
    const std::vector<ViewColumn> columns = ColumnsOf(view);
    std::string text = "# " + ViewTitle(view).toStdString();
    if (view == AnalysisView::Point)
        text += ", x₀ = " + ShortestForm(analysis.Point(), decimalSeparator);
    text += "\nt";
    // The name is made a std::string first, because a char added to a const char* would move the
    // pointer instead of joining text.
    for (const ViewColumn& column : columns)
        text += field + std::string(column.name);
    text += '\n';
    for (std::size_t k = 0; k < series.Size(); ++k) {
        text += ShortestForm(series.T(k), decimalSeparator);
        for (const ViewColumn& column : columns) {
            // Written before the value is tested, so a missing value still holds its place: t =
            // 0.5 with errors 0.25 and NaN gives "0,5;0,25;" under a decimal comma.
            text += field;
            const double value = series.Value(k, column.column);
            if (std::isfinite(value))
                text += ShortestForm(value, decimalSeparator);
        }
        text += '\n';
    }
    return text;
}

}  // namespace teplo
