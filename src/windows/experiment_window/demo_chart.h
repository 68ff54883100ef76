#pragma once
// The chart of the demonstration page: Series3 draws the current layer, Series4 holds the two
// invisible range anchors. Both count for the automatic axis ranges, which are computed here;
// the vertical axis becomes manual with the first zoom.

#include "experiment/validation.h"

#include <QChartView>
#include <QList>
#include <QPointF>

class QLineSeries;
class QScatterSeries;
class QValueAxis;

namespace teplo {

struct AxisRange {
    double min = 0, max = 0;
};

// The vertical range for zoom factor p over a curve whose values lie in [mn, mx]: p times the
// curve's half-height around its middle, each bound widened by 2 % of its magnitude.
AxisRange ZoomRange(double mn, double mx, int p);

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

private:
    // Fits the automatic ranges to curve, the points Series3 is to show, and the anchors.
    void UpdateAxes(const QList<QPointF>& curve);

    QLineSeries* series3_ = nullptr;
    QScatterSeries* series4_ = nullptr;
    QValueAxis* axisX_ = nullptr;
    QValueAxis* axisY_ = nullptr;
    bool yManual_ = false;
};

}  // namespace teplo
