#include "windows/experiment_window/curve_item.h"

#include "results/line_spans.h"

#include <QPainter>

#include <algorithm>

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

void CurveItem::SetPoints(const QList<QPointF>& points)
{
    line_.SetPoints(points);
    update();
}

void CurveItem::SetPlotArea(const QRectF& plot)
{
    if (plot == plot_)
        return;
    prepareGeometryChange();
    plot_ = plot;
}

void CurveItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (line_.Points().isEmpty() || plot_.isEmpty())
        return;
    const PlotPlace place = PlotPlace::Of(plot_, x_, y_);
    painter->save();
    if (forPicture_) {
        const PixelLine& pixels = line_.At(place, {0, kPictureColumnWidth});
        painter->setClipRect(plot_);
        painter->setPen(pen_);
        for (std::size_t piece = 0; piece < pixels.ends.size(); ++piece) {
            const qsizetype begin = pixels.PieceBegin(piece);
            painter->drawPolyline(pixels.points.constData() + begin, static_cast<int>(pixels.ends[piece] - begin));
        }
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
