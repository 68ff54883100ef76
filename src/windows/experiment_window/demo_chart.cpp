#include "windows/experiment_window/demo_chart.h"

#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace teplo {
namespace {

const QColor kCurveColour(0, 128, 64);
constexpr double kMargin = 0.02;

struct Bounds {
    AxisRange x{+INFINITY, -INFINITY};
    AxisRange y{+INFINITY, -INFINITY};

    void Add(const QList<QPointF>& points)
    {
        for (const QPointF& p : points) {
            x.min = std::min(x.min, p.x());
            x.max = std::max(x.max, p.x());
            y.min = std::min(y.min, p.y());
            y.max = std::max(y.max, p.y());
        }
    }
};

// An axis needs a span to draw on; a single value is shown in the middle of one.
AxisRange Drawable(AxisRange range)
{
    if (!(range.min <= range.max))
        return {0, 1};
    if (range.min == range.max)
        return {range.min - 1, range.max + 1};
    return range;
}

}  // namespace

AxisRange ZoomRange(double mn, double mx, int p)
{
    const double mid = (mx + mn) * 0.5;
    const double d = mx - mid;
    const double lo = mid - p * d;
    const double hi = mid + p * d;
    const double top = std::max(lo, hi);
    const double bottom = std::min(lo, hi);
    return {bottom - std::abs(bottom * kMargin), top + std::abs(top * kMargin)};
}

DemoChart::DemoChart(QWidget* parent) : QChartView(parent)
{
    setObjectName(QStringLiteral("Chart"));
    QChart* chart = new QChart;
    chart->legend()->hide();
    chart->setBackgroundRoundness(0);

    series3_ = new QLineSeries(chart);
    series3_->setObjectName(QStringLiteral("Series3"));
    QPen pen(kCurveColour);
    pen.setWidth(2);
    series3_->setPen(pen);
    series3_->setPointsVisible(false);

    series4_ = new QScatterSeries(chart);
    series4_->setObjectName(QStringLiteral("Series4"));
    series4_->setVisible(false);

    chart->addSeries(series3_);
    chart->addSeries(series4_);
    axisX_ = new QValueAxis(chart);
    axisY_ = new QValueAxis(chart);
    chart->addAxis(axisX_, Qt::AlignBottom);
    chart->addAxis(axisY_, Qt::AlignLeft);
    for (QXYSeries* series : {static_cast<QXYSeries*>(series3_), static_cast<QXYSeries*>(series4_)}) {
        series->attachAxis(axisX_);
        series->attachAxis(axisY_);
    }
    // The view made a chart of its own, which setChart releases but does not delete.
    QChart* const own = this->chart();
    setChart(chart);
    delete own;
    UpdateAxes({});
}

// The chart lays a line out anew, stroke and all, whenever its points or the axis ranges
// change: the ranges are set while the line is empty, so a new curve is laid out once.
void DemoChart::SetCurve(const QList<QPointF>& points)
{
    series3_->clear();
    UpdateAxes(points);
    series3_->replace(points);
}

void DemoChart::ClearCurve()
{
    series3_->clear();
    UpdateAxes({});
}

QList<QPointF> DemoChart::Curve() const { return series3_->points(); }

void DemoChart::SetAnchors(const RangeAnchors& anchors)
{
    series4_->replace(QList<QPointF>{{anchors.x0, anchors.lo}, {anchors.x1, anchors.hi}});
    UpdateAxes(series3_->points());
}

QList<QPointF> DemoChart::Anchors() const { return series4_->points(); }

void DemoChart::Zoom(int p)
{
    yManual_ = true;
    Bounds curve;
    curve.Add(series3_->points());
    const bool empty = series3_->count() == 0;
    const AxisRange range = ZoomRange(empty ? 0 : curve.y.min, empty ? 0 : curve.y.max, p);
    // Both bounds at once: the axis never sees a maximum below its minimum.
    axisY_->setRange(range.min, range.max);
}

AxisRange DemoChart::XRange() const { return {axisX_->min(), axisX_->max()}; }

AxisRange DemoChart::YRange() const { return {axisY_->min(), axisY_->max()}; }

void DemoChart::UpdateAxes(const QList<QPointF>& curve)
{
    Bounds all;
    all.Add(curve);
    all.Add(series4_->points());
    const AxisRange x = Drawable(all.x);
    axisX_->setRange(x.min, x.max);
    if (yManual_)
        return;
    const AxisRange y = Drawable(all.y);
    axisY_->setRange(y.min, y.max);
}

}  // namespace teplo
