#pragma once
// A line of far more points than its plot has pixel columns, cut down to what the pixels can
// show (M4, Jugel et al., VLDB 2014): of each run of consecutive points within one column, the
// first, the lowest, the highest and the last, in their order. Drawn, the copy covers the
// pixels the whole line covers: within a column the line spans its lowest to its highest
// point, and from column to column it joins the same last and first points. The columns
// farther than kEdgeColumns beyond the plot are merged into one on each side, which draws
// nothing within it. No widgets: the charts of the windows and of teplo-run can share it.

#include <QList>
#include <QPointF>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace teplo {

inline constexpr int kEdgeColumns = 4;
// A value far outside the plot still draws its segment's visible part to within a pixel,
// without coordinates the rasteriser cannot hold.
inline constexpr double kFarPixels = 1e5;

// Where values fall in pixels along one axis: `from` at pixel `start`, and `scale` pixels a
// unit (negative for an axis that grows upwards on the screen).
struct PixelAxis {
    double from = 0;
    double start = 0;
    double scale = 1;

    // The value `from` at `start`, the value `to` at `start + length`.
    static PixelAxis Spanning(double from, double to, double start, double length)
    {
        return {from, start, length / (to - from)};
    }
    double At(double value) const { return start + (value - from) * scale; }
};

// A plot in pixels, left to right and top to bottom, and where values fall in it.
struct PlotPixels {
    PixelAxis x, y;
    double left = 0, right = 1, top = 0, bottom = 1;

    // The point in pixels, kept within kFarPixels of the plot; not finite where it is not.
    QPointF At(const QPointF& value) const
    {
        const double px = x.At(value.x());
        const double py = y.At(value.y());
        if (!std::isfinite(px) || !std::isfinite(py))
            return {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
        return {std::clamp(px, std::min(left, right) - kFarPixels, std::max(left, right) + kFarPixels),
                std::clamp(py, std::min(top, bottom) - kFarPixels, std::max(top, bottom) + kFarPixels)};
    }
};

// The pixel columns a line is cut down to: column k holds the x from origin + k·width to
// origin + (k + 1)·width.
struct PixelColumns {
    double origin = 0;
    double width = 1;
    bool operator==(const PixelColumns&) const = default;
};

// A polyline in pixels, in pieces.
struct PixelLine {
    QList<QPointF> points;
    std::vector<qsizetype> ends;  // one past the last point of each piece, ascending

    void Clear();
    qsizetype PieceBegin(std::size_t piece) const { return piece == 0 ? 0 : ends[piece - 1]; }
};

// The points in pixels, broken where one is not finite, cut down to the columns: into out,
// whose memory is used again.
void DecimateLine(const QList<QPointF>& points, const PlotPixels& plot, const PixelColumns& columns, PixelLine& out);

}  // namespace teplo
