#include "windows/experiment_window/chart_references.h"

#include "results/line_spans.h"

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
constexpr double kPadding = 6;
constexpr double kSwatch = 24;

}  // namespace

// Both axes are kept by reference and used in every painting, so they must outlive the item.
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
    // Entry k of pixels_ belongs to line k of lines_; paint indexes both with one counter, so they
    // are always refilled together.
    pixels_.assign(lines_.size(), {});
    for (std::size_t k = 0; k < lines_.size(); ++k)
        pixels_[k].SetPoints(lines_[k].points);
    update();
}

void ReferenceLinesItem::SetPlotArea(const QRectF& plot)
{
    // An unchanged area returns early and keeps the cached picture.
    if (plot == plot_)
        return;
    // Must precede the assignment: boundingRect() returns plot_, and the scene needs the old
    // rectangle to find and clear the item.
    prepareGeometryChange();
    plot_ = plot;
}

void ReferenceLinesItem::SetForPicture(bool picture)
{
    forPicture_ = picture;
    // With the cache on, a picture would receive the stored screen pixels instead of freshly drawn
    // lines.
    setCacheMode(picture ? NoCache : DeviceCoordinateCache);
}

void ReferenceLinesItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (lines_.empty() || plot_.isEmpty())
        return;
    const PlotPlace place = PlotPlace::Of(plot_, x_, y_);
    const PixelColumns columns{0, forPicture_ ? kPictureColumnWidth : 1};
    painter->save();
    painter->setClipRect(plot_);
    for (std::size_t k = 0; k < lines_.size(); ++k) {
        painter->setPen(QPen(lines_[k].colour, 1, lines_[k].style));
        StrokeLine(*painter, pixels_[k].At(place, columns));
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
    qsizetype lines = 0;
    for (const Row& row : rows_)
        for (const QString& line : row.text.split(QLatin1Char('\n'))) {
            text = std::max(text, metrics.horizontalAdvance(line));
            ++lines;
        }
    size_ = rows_.empty() ? QSizeF() : QSizeF(3 * kPadding + kSwatch + text, 2 * kPadding + lines * metrics.height());
    update();
}

QStringList ReferenceLegendItem::Texts() const
{
    QStringList texts;
    for (const Row& row : rows_)
        texts.append(row.text);
    return texts;
}

// A row of several lines has its swatch beside the first.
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
    double top = kPadding;
    for (const Row& row : rows_) {
        const double middle = top + line / 2;
        painter->setPen(row.pen);
        painter->drawLine(QPointF(kPadding, middle), QPointF(kPadding + kSwatch, middle));
        painter->setPen(Qt::black);
        for (const QString& text : row.text.split(QLatin1Char('\n'))) {
            painter->drawText(QRectF(2 * kPadding + kSwatch, top, size_.width(), line),
                              Qt::AlignLeft | Qt::AlignVCenter, text);
            top += line;
        }
    }
    painter->restore();
}

}  // namespace teplo
