#include "windows/experiment_window/chart_references.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace teplo {
namespace {

// Qt Charts stacks its grid at 2, its axes at 3, its series at 4 and its legend at 5: the
// references go under the current curve, their legend over everything.
constexpr double kLinesZ = 3.5;
constexpr double kLegendZ = 6;
// A value far outside the ranges still draws its segment's visible part to within a pixel,
// without coordinates the rasteriser cannot hold.
constexpr double kFarPixels = 1e5;
constexpr double kPadding = 6;
constexpr double kSwatch = 24;

double Pixel(double value, double from, double to, double start, double length)
{
    return start + (value - from) / (to - from) * length;
}

}  // namespace

ReferenceLinesItem::ReferenceLinesItem(QGraphicsItem* parent, const QValueAxis& x, const QValueAxis& y)
    : QGraphicsItem(parent), x_(x), y_(y)
{
    setZValue(kLinesZ);
    // The chart repaints its plot area at every tick, the references seldom change.
    setCacheMode(DeviceCoordinateCache);
}

void ReferenceLinesItem::SetLines(const std::vector<ReferenceLine>& lines)
{
    lines_ = lines;
    stale_ = true;
    update();
}

void ReferenceLinesItem::SetPlotArea(const QRectF& plot)
{
    if (plot == plot_)
        return;
    prepareGeometryChange();
    plot_ = plot;
}

ReferenceLinesItem::Key ReferenceLinesItem::CurrentKey() const
{
    return {plot_, x_.min(), x_.max(), y_.min(), y_.max()};
}

void ReferenceLinesItem::LayOut()
{
    const Key key = CurrentKey();
    if (!stale_ && key == laidOut_)
        return;
    laidOut_ = key;
    stale_ = false;
    pixels_.assign(lines_.size(), {});
    const QRectF far = plot_.adjusted(-kFarPixels, -kFarPixels, kFarPixels, kFarPixels);
    for (std::size_t k = 0; k < lines_.size(); ++k) {
        std::vector<QPolygonF>& pieces = pixels_[k];
        QPolygonF piece;
        for (const QPointF& point : lines_[k].points) {
            const double px = Pixel(point.x(), key.x0, key.x1, plot_.left(), plot_.width());
            const double py = Pixel(point.y(), key.y0, key.y1, plot_.bottom(), -plot_.height());
            if (!std::isfinite(px) || !std::isfinite(py)) {
                if (piece.size() > 1)
                    pieces.push_back(piece);
                piece.clear();
                continue;
            }
            piece.append({std::clamp(px, far.left(), far.right()), std::clamp(py, far.top(), far.bottom())});
        }
        if (piece.size() > 1)
            pieces.push_back(piece);
    }
}

void ReferenceLinesItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (lines_.empty() || plot_.isEmpty())
        return;
    LayOut();
    painter->save();
    painter->setClipRect(plot_);
    for (std::size_t k = 0; k < lines_.size(); ++k) {
        painter->setPen(QPen(lines_[k].colour, 1, lines_[k].style));
        for (const QPolygonF& piece : pixels_[k])
            painter->drawPolyline(piece);
    }
    painter->restore();
}

ReferenceLegendItem::ReferenceLegendItem(QGraphicsItem* parent) : QGraphicsItem(parent) { setZValue(kLegendZ); }

void ReferenceLegendItem::SetRows(std::vector<Row> rows, const QFont& font)
{
    prepareGeometryChange();
    rows_ = std::move(rows);
    font_ = font;
    const QFontMetricsF metrics(font_);
    double text = 0;
    for (const Row& row : rows_)
        text = std::max(text, metrics.horizontalAdvance(row.text));
    size_ = rows_.empty() ? QSizeF()
                          : QSizeF(3 * kPadding + kSwatch + text, 2 * kPadding + rows_.size() * metrics.height());
    update();
}

void ReferenceLegendItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (rows_.empty())
        return;
    painter->save();
    painter->setPen(QPen(QColor(0xA0, 0xA0, 0xA0), 0));
    painter->setBrush(Qt::white);
    painter->drawRect(boundingRect());
    painter->setFont(font_);
    const double line = QFontMetricsF(font_).height();
    for (std::size_t k = 0; k < rows_.size(); ++k) {
        const double top = kPadding + k * line;
        const double middle = top + line / 2;
        painter->setPen(rows_[k].pen);
        painter->drawLine(QPointF(kPadding, middle), QPointF(kPadding + kSwatch, middle));
        painter->setPen(Qt::black);
        painter->drawText(QRectF(2 * kPadding + kSwatch, top, size_.width(), line), Qt::AlignLeft | Qt::AlignVCenter,
                          rows_[k].text);
    }
    painter->restore();
}

}  // namespace teplo
