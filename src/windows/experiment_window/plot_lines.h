#pragma once
// The lines the demonstration chart draws by hand over its plot area, the current curve and the
// references: each cut down to the plot's pixel columns, and laid out again only when its
// points, the plot area, the axes' ranges or the columns have changed since.

#include "results/column_decimation.h"

#include <QList>
#include <QPointF>
#include <QRectF>

class QValueAxis;

namespace teplo {

// Where the axes' values fall in the plot area now.
struct PlotPlace {
    QRectF plot;
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;

    static PlotPlace Of(const QRectF& plot, const QValueAxis& x, const QValueAxis& y);
    bool operator==(const PlotPlace&) const = default;
    PlotPixels Pixels() const;
};

// Into a picture (a saved PNG or SVG, at any resolution) the lines are stroked, cut down to
// columns this wide in pixels of the chart.
inline constexpr double kPictureColumnWidth = 0.25;

class DecimatedLine {
public:
    void SetPoints(QList<QPointF> points);
    const QList<QPointF>& Points() const { return points_; }

    // The points in pixels of the plot as placed, cut down to the columns.
    const PixelLine& At(const PlotPlace& place, const PixelColumns& columns);

private:
    QList<QPointF> points_;
    PixelLine pixels_;
    PlotPlace laidOut_;
    PixelColumns columns_;
    bool stale_ = true;
};

}  // namespace teplo
