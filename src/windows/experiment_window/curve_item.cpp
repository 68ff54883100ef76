#include "windows/experiment_window/curve_item.h"

#include "results/line_spans.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace teplo {
namespace {

// Qt Charts stacks its line series at 4, over its grid and axes.
constexpr double kCurveZ = 4;

}  // namespace

CurveItem::CurveItem(QGraphicsItem* parent, const QValueAxis& x, const QValueAxis& y, const QPen& pen)
    : QGraphicsItem(parent), x_(x), y_(y), pen_(pen)
{
    setZValue(kCurveZ);
}

void CurveItem::SetPoints(const QList<QPointF>& points, ValueRange x, ValueRange y)
{
    line_.SetPoints(points);
    xs_ = x;
    ys_ = y;
    Relocate();
}

void CurveItem::SetPlotArea(const QRectF& plot)
{
    plot_ = plot;
    Relocate();
}

void CurveItem::AxesChanged() { Relocate(); }

// The points' bounds in pixels, with room for the pen's width and its caps, within the plot.
void CurveItem::Relocate()
{
    QRectF place;
    if (xs_.min <= xs_.max && ys_.min <= ys_.max && !plot_.isEmpty()) {
        const PlotPixels pixels = PlotPlace::Of(plot_, x_, y_).Pixels();
        const QPointF a = pixels.At({xs_.min, ys_.min}), b = pixels.At({xs_.max, ys_.max});
        const double room = pen_.widthF() + 2;
        // A bound that is not finite reaches across the plot.
        place = std::isfinite(a.x()) && std::isfinite(b.x())
                    ? QRectF(a, b).normalized().adjusted(-room, -room, room, room) & plot_
                    : plot_;
    }
    if (place != place_) {
        prepareGeometryChange();
        place_ = place;
    }
    update();
}

void CurveItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (line_.Points().isEmpty() || plot_.isEmpty())
        return;
    const PlotPlace place = PlotPlace::Of(plot_, x_, y_);
    painter->save();
    if (forPicture_) {
        painter->setClipRect(plot_);
        painter->setPen(pen_);
        StrokeLine(*painter, line_.At(place, {0, kPictureColumnWidth}));
    } else {
        const int width = std::max(1, pen_.width());
        LineSpans(line_.At(place, {LineCellOrigin(width), 1}), width, plot_.toAlignedRect(), spans_);
        painter->setPen(Qt::NoPen);
        painter->setBrush(pen_.color());
        painter->drawRects(spans_.data(), static_cast<int>(spans_.size()));
    }
    painter->restore();
}

}  // namespace teplo
