#pragma once
// The chart of the demonstration page: Series3 draws the current layer, Series4 holds the two
// invisible range anchors. Both count for the automatic axis ranges, which are computed here;
// the vertical axis becomes manual with the first zoom. The title tells the time and the layer
// drawn; the ticks stand at round values of whatever range the axes have.

#include "experiment/validation.h"

#include <QChartView>
#include <QList>
#include <QLocale>
#include <QPointF>
#include <QString>

#include <cstdint>

class QGraphicsSimpleTextItem;
class QLineSeries;
class QResizeEvent;
class QScatterSeries;
class QValueAxis;

namespace teplo {

struct AxisRange {
    double min = 0, max = 0;
};

// The vertical range for zoom factor p over a curve whose values lie in [mn, mx]: p times the
// curve's half-height around its middle, each bound widened by 2 % of its magnitude.
AxisRange ZoomRange(double mn, double mx, int p);

// The chart's title for the layer drawn at time t: "t = 0,0123   слой 123", t to six
// significant digits with the program's decimal separator.
QString TimeTitle(double t, std::int64_t layer);

// A locale that writes numbers with the program's decimal separator and no group separator,
// for the chart's labels.
QLocale ChartNumberLocale();

class DemoChart final : public QChartView {
    Q_OBJECT

public:
    explicit DemoChart(QWidget* parent = nullptr);

    // Series3: the points replace the curve at once.
    void SetCurve(const QList<QPointF>& points);
    void ClearCurve();
    QList<QPointF> Curve() const;

    // Series4.
    void SetAnchors(const RangeAnchors& anchors);
    QList<QPointF> Anchors() const;

    // Fits the vertical axis to the current curve by factor p; the axis stays manual afterwards.
    void Zoom(int p);

    AxisRange XRange() const;
    AxisRange YRange() const;

    // The title: the time and the number of the layer the curve shows.
    void ShowTime(double t, std::int64_t layer);
    QString Title() const;

    QValueAxis& AxisX() const { return *axisX_; }
    QValueAxis& AxisY() const { return *axisY_; }

protected:
    // The number of ticks follows the size of the chart.
    void resizeEvent(QResizeEvent* event) override;

private:
    // Fits the automatic ranges to curve, the points Series3 is to show, and the anchors.
    void UpdateAxes(const QList<QPointF>& curve);
    void PlaceTitle();
    // The most ticks that fit along each axis at the chart's size.
    int XTicks() const;
    int YTicks() const;

    QLineSeries* series3_ = nullptr;
    QScatterSeries* series4_ = nullptr;
    QValueAxis* axisX_ = nullptr;
    QValueAxis* axisY_ = nullptr;
    QGraphicsSimpleTextItem* title_ = nullptr;
    bool yManual_ = false;
};

}  // namespace teplo
