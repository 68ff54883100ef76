#include "windows/experiment_window/plot_lines.h"

#include <QValueAxis>

namespace teplo {

PlotPlace PlotPlace::Of(const QRectF& plot, const QValueAxis& x, const QValueAxis& y)
{
    return {plot, x.min(), x.max(), y.min(), y.max()};
}

PlotPixels PlotPlace::Pixels() const
{
    return {PixelAxis::Spanning(x0, x1, plot.left(), plot.width()),
            PixelAxis::Spanning(y0, y1, plot.bottom(), -plot.height()),
            plot.left(),
            plot.right(),
            plot.top(),
            plot.bottom()};
}

void DecimatedLine::SetPoints(QList<QPointF> points)
{
    points_ = std::move(points);
    stale_ = true;
}

const PixelLine& DecimatedLine::At(const PlotPlace& place, const PixelColumns& columns)
{
    if (stale_ || !(place == laidOut_) || !(columns == columns_)) {
        DecimateLine(points_, place.Pixels(), columns, pixels_);
        laidOut_ = place;
        columns_ = columns;
        stale_ = false;
    }
    return pixels_;
}

}  // namespace teplo
