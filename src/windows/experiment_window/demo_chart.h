#pragma once
// The chart of the demonstration page: Series3 holds the current layer, Series4 the two
// invisible range anchors. Both count for the automatic axis ranges, which are computed here;
// the vertical axis becomes manual with the first zoom. Series3 keeps every node, while the
// line drawn of it is cut down to what the plot's pixels can show and drawn by hand, not by
// Qt Charts: Series4 is the chart's one series. The title tells the time and the layer
// drawn; the ticks stand at round values of whatever range the axes have. Reference lines,
// kept curves to compare with, are drawn beside the curve but are no series and move no range.

#include "form/validation.h"
#include "results/chart_axes.h"
#include "results/layer.h"
#include "windows/experiment_window/chart_references.h"
#include "windows/experiment_window/curve_item.h"

#include <QChartView>
#include <QList>
#include <QLocale>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class QGraphicsSimpleTextItem;
class QLineSeries;
class QMouseEvent;
class QPainter;
class QResizeEvent;
class QScatterSeries;
class QValueAxis;

namespace teplo {

// The vertical range for zoom factor p over a curve whose values lie in [mn, mx]: p times the
// curve's half-height around its middle, each bound widened by 2 % of its magnitude.
ValueRange ZoomRange(double mn, double mx, int p);

// "t = 0,0123": t to six significant digits with the program's decimal separator.
QString TimeText(double t);

// The chart's title for the layer drawn at time t: "t = 0,0123   слой 123".
QString TimeTitle(double t, std::int64_t layer);

// A locale that writes numbers with the program's decimal separator and no group separator,
// for the chart's labels.
QLocale ChartNumberLocale();

// The points (x, u) of a layer, as Series3 draws them.
QList<QPointF> LayerPoints(const Layer& layer);

// The curve of a scheme compared with the current one: drawn as it is, in a colour of its own.
struct ComparedCurve {
    const Layer* layer = nullptr;
    QColor colour;
};

class DemoChart final : public QChartView {
    Q_OBJECT

public:
    explicit DemoChart(QWidget* parent = nullptr);

    // Series3: the points replace the curve at once.
    void SetCurve(const QList<QPointF>& points);
    // The same with the points of a layer, written into the memory of the curve before.
    void SetCurve(const Layer& layer);
    void ClearCurve();
    QList<QPointF> Curve() const;

    // Series4.
    void SetAnchors(const RangeAnchors& anchors);
    QList<QPointF> Anchors() const;

    // Fits the vertical axis to the current curve by factor p; the axis stays manual afterwards.
    void Zoom(int p);

    ValueRange XRange() const;
    ValueRange YRange() const;
    // Between a point of the chart (its own coordinates) and the values of its two axes.
    QPointF ValueAt(const QPointF& position) const;
    QPointF PositionOf(const QPointF& value) const;

    // The title: the time and the number of the layer the curve shows...
    void ShowTime(double t, std::int64_t layer);
    // ...and after them a note on the layer, such as its error against the exact solution.
    void SetTitleNote(const QString& note);
    QString Title() const;

    QValueAxis& AxisX() const { return *axisX_; }
    QValueAxis& AxisY() const { return *axisY_; }

    // Thin lines beside the curve, named in a legend at the right of the plot area that shows
    // only while there are any (the current curve first in it). Drawn within the plot area as
    // far as the ranges show them.
    void SetReferences(std::vector<ReferenceLine> lines);
    const std::vector<ReferenceLine>& References() const { return references_; }
    bool LegendShown() const;
    // The legend's texts, in its order.
    QStringList LegendTexts() const;

    // The curves of the schemes compared, drawn as the current one is and counting for the
    // ranges from the next SetCurve on; none: the current curve alone again.
    void SetCompared(const std::vector<ComparedCurve>& curves);
    QList<QPointF> Compared(std::size_t k) const;
    std::size_t ComparedCount() const { return compared_.size(); }
    // The legend's names of the current curve and of each compared one, while they are shown;
    // the legend keeps the room it has taken while they are, so that a tick lays no chart out.
    void SetComparedNames(const QString& current, const std::vector<QString>& compared);

    // The chart as shown, over target: a picture of it, in any resolution or as vectors.
    void Render(QPainter& painter, const QRectF& target);
    // The chart laid out for `size`, its ticks and title placed as they would be at that size,
    // over a rectangle of that size: a picture for a page, whatever the shape shown. The chart
    // on the screen is left as it was.
    void RenderAt(QPainter& painter, const QSize& size);

    // While asked, a click of the left button within the plot area tells its x, and nothing else
    // takes it; the pointer is a cross meanwhile.
    void AskPoint(bool asked);
    bool AskingPoint() const { return askingPoint_; }

signals:
    // A click of the left button within the plot area while a point is asked, at x of the
    // horizontal axis.
    void PointClicked(double x);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    // The number of ticks follows the size of the chart.
    void resizeEvent(QResizeEvent* event) override;

private:
    // Fits the automatic ranges to the curve Series3 is to show, over x and y (min > max when
    // there is none), and the anchors.
    void UpdateAxes(const QList<QPointF>& curve);
    void ShowTitle();
    void UpdateAxes(ValueRange x, ValueRange y);
    void PlaceTitle();
    void PlaceReferences();
    void ShowLegend();
    // The lines drawn into a picture from now on, or onto the screen.
    void SetForPicture(bool picture);
    // The most ticks that fit along each axis at the chart's size.
    int XTicks() const;
    int YTicks() const;

    QLineSeries* series3_ = nullptr;
    QList<QPointF> points_;  // of the last layer set, shared with Series3 and the curve
    QScatterSeries* series4_ = nullptr;
    QValueAxis* axisX_ = nullptr;
    QValueAxis* axisY_ = nullptr;
    QGraphicsSimpleTextItem* title_ = nullptr;
    CurveItem* curve_ = nullptr;
    ReferenceLinesItem* referenceLines_ = nullptr;
    ReferenceLegendItem* legend_ = nullptr;
    std::vector<ReferenceLine> references_;
    // A compared curve: its item, its points (their memory kept from tick to tick), their bounds.
    struct ComparedLine {
        CurveItem* item = nullptr;
        QList<QPointF> points;
        ValueRange x{1, 0}, y{1, 0};
    };
    std::vector<ComparedLine> compared_;
    QString currentName_;
    std::vector<QString> comparedNames_;
    int legendRoom_ = 0;  // the widest the legend of the compared curves has been
    QString time_;        // the title's time and layer
    QString note_;        // and what follows them
    QMargins margins_;    // without the legend
    bool yManual_ = false;
    bool askingPoint_ = false;
};

}  // namespace teplo
