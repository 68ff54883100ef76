#include "results/series_plot.h"

#include "results/picture_file.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace teplo {
namespace {

constexpr double kMargin = 10;
constexpr double kPadding = 0.04;  // of a linear span of y, above and below the curves
constexpr double kSwatch = 24;
constexpr double kGap = 6;
constexpr double kMarkRadius = 2.5;

struct Extent {
    // Starts inside out, so the first value added becomes both bounds, and min stays above max
    // while there is none. The initializer of max reads min, so min has to be declared first.
    double min = std::numeric_limits<double>::infinity(), max = -min;
    void Add(double v)
    {
        min = std::min(min, v);
        max = std::max(max, v);
    }
};

// A point counts only if both its coordinates can be drawn: with a logarithmic y, the point (5, 0)
// does not widen the range of x.
Extent ExtentOf(const SeriesPlot& plot, bool ofX)
{
    Extent e;
    for (const PlotCurve& curve : plot.curves)
        for (const QPointF& p : curve.points)
            if (Drawable(plot, p))
                e.Add(ofX ? p.x() : p.y());
    return e;
}

// Whole decades around the extent, at least one.
ValueRange Decades(const Extent& e)
{
    // Without points the bounds are infinite and have no usable logarithm, so one plain decade
    // stands in.
    if (!(e.min <= e.max))
        return {1, 10};
    // Values from 3 to 250 give 1 to 1000. If all are exactly 10, floor and ceil agree, and the
    // top is raised to 100 to give the range a width. The values must be positive, which Drawable
    // sees to on a logarithmic axis.
    double low = std::floor(std::log10(e.min)), high = std::ceil(std::log10(e.max));
    if (high <= low)
        high = low + 1;
    return {std::pow(10.0, low), std::pow(10.0, high)};
}

// The curve broken where a point cannot be drawn.
QPainterPath CurvePath(const SeriesPlot& plot, const ChartAxes& axes, const PlotCurve& curve)
{
    QPainterPath path;
    // Tells whether the previous point was drawn. After a gap the next good point starts a new
    // piece with moveTo; one alone between two gaps gets no line, only its mark if the curve has
    // marks.
    bool drawing = false;
    for (const QPointF& p : curve.points) {
        if (!Drawable(plot, p)) {
            drawing = false;
            continue;
        }
        const QPointF pixel(axes.PixelX(p.x()), axes.PixelY(p.y()));
        if (drawing)
            path.lineTo(pixel);
        else
            path.moveTo(pixel);
        drawing = true;
    }
    return path;
}

QPen CurvePen(const PlotCurve& curve) { return QPen(curve.colour, 1.5, curve.style); }

// The three gaps stand before the swatch, after it and after the name: a longest name of 60 gives
// 18 + 24 + 60 = 102. The font must be the one DrawLegend writes with, or the names will not fit
// the box.
double LegendWidth(const SeriesPlot& plot)
{
    const QFontMetricsF metrics(ChartFont());
    double text = 0;
    for (const PlotCurve& curve : plot.curves)
        text = std::max(text, metrics.horizontalAdvance(curve.name));
    return 3 * kGap + kSwatch + text;
}

// Leaves the painter without pen or brush, so a caller has to set its pen again before it draws a
// line or text.
void DrawMark(QPainter& painter, const QPointF& at, const QColor& colour)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(at, kMarkRadius, kMarkRadius);
    painter.setBrush(Qt::NoBrush);
}

void DrawLegend(QPainter& painter, const SeriesPlot& plot, const QRectF& area, double width)
{
    painter.save();
    painter.setFont(ChartFont());
    const double line = QFontMetricsF(painter.font()).height();
    const QRectF box(area.right() + kGap, area.top(), width, static_cast<double>(plot.curves.size()) * line + 2 * kGap);
    painter.setPen(QPen(QColor(0xA0, 0xA0, 0xA0), 0));
    painter.setBrush(Qt::white);
    painter.drawRect(box);
    for (std::size_t k = 0; k < plot.curves.size(); ++k) {
        const PlotCurve& curve = plot.curves[k];
        const double top = box.top() + kGap + static_cast<double>(k) * line;
        const QPointF from(box.left() + kGap, top + line / 2), to(from.x() + kSwatch, from.y());
        painter.setPen(CurvePen(curve));
        painter.drawLine(from, to);
        if (curve.marks)
            DrawMark(painter, (from + to) / 2, curve.colour);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(to.x() + kGap, top, width, line), Qt::AlignLeft | Qt::AlignVCenter, curve.name);
    }
    painter.restore();
}

}  // namespace

bool Drawable(const SeriesPlot& plot, const QPointF& point)
{
    // Zero and negative values have no logarithm, so they are left out on a logarithmic axis and
    // kept on a linear one.
    return std::isfinite(point.x()) && std::isfinite(point.y()) && (!plot.xLog || point.x() > 0) &&
           (!plot.yLog || point.y() > 0);
}

ValueRange PlotXRange(const SeriesPlot& plot)
{
    const Extent e = ExtentOf(plot, true);
    return plot.xLog ? Decades(e) : DrawableRange(e.min, e.max);
}

ValueRange PlotYRange(const SeriesPlot& plot)
{
    const Extent e = ExtentOf(plot, false);
    if (plot.yLog)
        return Decades(e);
    const ValueRange y = DrawableRange(e.min, e.max);
    // Keeps peaks and their marks off the frame: a range of 0 to 10 becomes -0.4 to 10.4. Decades
    // needs no such margin, as it already rounds outwards.
    const double pad = (y.max - y.min) * kPadding;
    return {y.min - pad, y.max + pad};
}

void DrawSeriesPlot(QPainter& painter, const QRect& area, const SeriesPlot& plot, char separator)
{
    painter.fillRect(area, Qt::white);
    const Extent xs = ExtentOf(plot, true);
    const bool anything = xs.min <= xs.max;
    const AxesPlan plan{.x = PlotXRange(plot),
                        .y = PlotYRange(plot),
                        .xTitle = plot.xTitle,
                        .yTitle = plot.yTitle,
                        .separator = separator,
                        .xLog = plot.xLog,
                        .yLog = plot.yLog};
    const double legend = plot.curves.empty() ? 0 : LegendWidth(plot);
    QRectF inside = QRectF(area).adjusted(kMargin, kMargin, -kMargin, -kMargin);
    if (!plot.title.isEmpty()) {
        painter.save();
        painter.setFont(ChartFont());
        painter.setPen(Qt::black);
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
        const QRectF title = painter.boundingRect(inside, flags, plot.title);
        painter.drawText(inside, flags, plot.title);
        painter.restore();
        inside.setTop(inside.top() + title.height() + kGap);
    }
    const ChartAxes axes(plan, inside, legend > 0 ? legend + kGap : 0);
    axes.Draw(painter);

    painter.save();
    painter.setClipRect(axes.Plot());
    painter.setRenderHint(QPainter::Antialiasing);
    for (const PlotCurve& curve : plot.curves) {
        painter.setPen(CurvePen(curve));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(CurvePath(plot, axes, curve));
        if (curve.marks)
            for (const QPointF& p : curve.points)
                if (Drawable(plot, p))
                    DrawMark(painter, {axes.PixelX(p.x()), axes.PixelY(p.y())}, curve.colour);
    }
    painter.restore();
    if (!anything && !plot.note.isEmpty()) {
        painter.save();
        painter.setFont(ChartFont());
        painter.setPen(QColor(0x50, 0x50, 0x50));
        painter.drawText(axes.Plot(), Qt::AlignCenter | Qt::TextWordWrap, plot.note);
        painter.restore();
    }
    if (legend > 0)
        DrawLegend(painter, plot, axes.Plot(), legend);
}

QImage SeriesPlotImage(const SeriesPlot& plot, QSize size, char separator, double pixelRatio)
{
    return PictureImage(size, pixelRatio,
                        [&](QPainter& painter, const QRect& area) { DrawSeriesPlot(painter, area, plot, separator); });
}

}  // namespace teplo
