#pragma once
// The current curve, drawn by hand over the plot area in Series3's pen: cut down to the plot's
// pixel columns and filled column by column, which costs about the same at any number of nodes,
// where Qt Charts lays the whole line out and strokes it at every change. Into a picture it is
// stroked as a polyline instead, so that vectors and sharper pixels stay smooth.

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

    // Shares the points.
    void SetPoints(const QList<QPointF>& points);
    void SetPlotArea(const QRectF& plot);
    // Drawn into a picture from now on, or onto the screen.
    void SetForPicture(bool picture) { forPicture_ = picture; }

    QRectF boundingRect() const override { return plot_; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    const QValueAxis& x_;
    const QValueAxis& y_;
    QPen pen_;
    QRectF plot_;
    DecimatedLine line_;
    std::vector<QRect> spans_;
    bool forPicture_ = false;
};

}  // namespace teplo
