#pragma once
// Curves over an axis of their own (the time of a run, the step of a grid) in one chart: a
// legend of their names, the two axis titles, ticks at round values with the locale's
// separator, either axis linear or logarithmic. What the analysis window shows and saves, what
// the report holds of it, and the plot of a convergence study.

#include "results/chart_axes.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>

#include <vector>

class QPainter;

namespace teplo {

struct PlotCurve {
    QString name;
    QColor colour;
    Qt::PenStyle style = Qt::SolidLine;
    bool marks = false;  // a dot at every point
    // A point that is not finite, or not positive on a logarithmic axis, breaks the line.
    std::vector<QPointF> points;
};

struct SeriesPlot {
    QString xTitle, yTitle;
    bool xLog = false, yLog = false;
    std::vector<PlotCurve> curves;
    // Said in the plot area when no curve has a point to draw.
    QString note;
    // Above the axes, wrapped to the width, when not empty: what the curves were computed from.
    QString title;
};

// Whether the point can be drawn on the plot's axes.
bool Drawable(const SeriesPlot& plot, const QPointF& point);

// The ranges the axes take: the drawable points' extent; a linear y widened by 4 % above and
// below, a logarithmic axis to whole decades.
ValueRange PlotXRange(const SeriesPlot& plot);
ValueRange PlotYRange(const SeriesPlot& plot);

void DrawSeriesPlot(QPainter& painter, const QRect& area, const SeriesPlot& plot, char separator);

QImage SeriesPlotImage(const SeriesPlot& plot, QSize size, char separator, double pixelRatio = 1);

}  // namespace teplo
