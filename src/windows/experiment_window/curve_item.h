#pragma once
// The current curve, drawn by hand over the plot area in Series3's pen: cut down to the plot's
// pixel columns and filled column by column, which costs about the same at any number of nodes,
// where Qt Charts lays the whole line out and strokes it at every change. Into a picture it is
// stroked as a polyline instead, so that vectors and sharper pixels stay smooth. The item spans
// only the pixels its points can reach, so that a tick repaints no more of the chart than that.

#include "results/chart_axes.h"
#include "windows/experiment_window/plot_lines.h"

#include <QGraphicsItem>
#include <QPen>
#include <QRect>

#include <vector>

class QValueAxis;

namespace teplo {

class CurveItem final : public QGraphicsItem {
public:
    CurveItem(QGraphicsItem* parent, const QValueAxis& x, const QValueAxis& y, const QPen& pen);

    // Shares the points, which lie within x and y (min > max for none).
    void SetPoints(const QList<QPointF>& points, ValueRange x, ValueRange y);
    // Lets the points go, for new ones to be written where they lie; SetPoints follows.
    void DropPoints() { line_.SetPoints({}); }
    void SetPlotArea(const QRectF& plot);
    // An axis's range has changed.
    void AxesChanged();
    // Drawn into a picture from now on, or onto the screen.
    void SetForPicture(bool picture) { forPicture_ = picture; }
    const QPen& Pen() const { return pen_; }

    QRectF boundingRect() const override { return place_; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    // Where the points can draw now, told to the scene before it changes; the item to be drawn.
    void Relocate();

    const QValueAxis& x_;
    const QValueAxis& y_;
    QPen pen_;
    QRectF plot_;
    ValueRange xs_{1, 0}, ys_{1, 0};
    QRectF place_;
    DecimatedLine line_;
    std::vector<QRect> spans_;
    bool forPicture_ = false;
};

}  // namespace teplo
