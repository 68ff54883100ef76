#include "results/column_decimation.h"

#include <cstdint>

namespace teplo {
namespace {

constexpr std::int64_t kNoColumn = INT64_MIN;
// Within this many pixels of a column's edges, and of values whose pixels are out of reach, a
// point's column and its being finite are computed in pixels; elsewhere its value tells them.
constexpr double kEdgeMargin = 1e-6;
constexpr double kFarValue = 1e300;

// The run of points in one column, by their places in the line, the lowest and the highest by
// value.
struct Run {
    qsizetype first = 0, least = 0, most = 0, last = 0;
    double leastY = 0, mostY = 0;

    void Add(qsizetype i, double y)
    {
        least = y < leastY ? i : least;
        leastY = y < leastY ? y : leastY;
        most = y > mostY ? i : most;
        mostY = y > mostY ? y : mostY;
        last = i;
    }
};

class Decimator {
public:
    Decimator(const QList<QPointF>& points, const PlotPixels& plot, const PixelColumns& columns, PixelLine& out)
        : values_(points.constData()), count_(points.size()), plot_(plot), out_(out), origin_(columns.origin),
          width_(columns.width), perPixel_(1 / columns.width)
    {
        lowest_ = std::floor((std::min(plot.left, plot.right) - origin_) * perPixel_) - kEdgeColumns - 1;
        highest_ = std::floor((std::max(plot.left, plot.right) - origin_) * perPixel_) + kEdgeColumns + 1;
        // Values this near `from` have finite pixels, however large the scale.
        const double reach = kFarValue / std::max(1.0, std::abs(plot.y.scale));
        yLow_ = plot.y.from - reach;
        yHigh_ = plot.y.from + reach;
    }

    // Most points lie well within the column of the point before, which their values tell at
    // the cost of a few comparisons; the others are mapped into pixels.
    void Cut()
    {
        std::int64_t column = kNoColumn;
        Run run;
        double xLow = 0, xHigh = 0;  // the values well within the column
        for (qsizetype i = 0; i < count_; ++i) {
            const double x = values_[i].x(), y = values_[i].y();
            if (x > xLow && x < xHigh && y > yLow_ && y < yHigh_) {
                run.Add(i, y);
                continue;
            }
            const QPointF pixel = plot_.At(values_[i]);
            if (!std::isfinite(pixel.x())) {
                if (column != kNoColumn)
                    Flush(run);
                EndPiece();
                column = kNoColumn;
                xLow = xHigh = 0;
                continue;
            }
            const std::int64_t at = ColumnAt(pixel.x());
            if (at == column) {
                // A second point in the column: the next may well be in it too.
                if (!(xLow < xHigh))
                    WithinColumn(at, xLow, xHigh);
                run.Add(i, y);
                continue;
            }
            if (column != kNoColumn)
                Flush(run);
            column = at;
            run = {i, i, i, i, y, y};
            xLow = xHigh = 0;
        }
        if (column != kNoColumn)
            Flush(run);
        EndPiece();
    }

private:
    // floor((x − origin)/width), the columns far beyond the plot merged into the outermost:
    // clamped first to whole bounds, then truncated and taken one down where that rounded up.
    std::int64_t ColumnAt(double x) const
    {
        const double c = std::clamp((x - origin_) * perPixel_, lowest_, highest_);
        const auto whole = static_cast<std::int64_t>(c);
        return whole - (c < static_cast<double>(whole));
    }

    // The values x whose pixels lie in the column for certain: the column narrowed by a margin
    // far beyond the rounding of x into pixels, and then by the rounding of the way back. Empty
    // when the axis runs any other way than left to right.
    void WithinColumn(std::int64_t column, double& low, double& high) const
    {
        const PixelAxis& x = plot_.x;
        low = high = 0;
        if (!(x.scale > 0) || !std::isfinite(x.scale))
            return;
        const double margin = kEdgeMargin * width_;
        const double slack = std::abs(x.from) + std::abs(x.start / x.scale);
        const auto value = [&](double pixel, double inwards) {
            const double v = x.from + (pixel - x.start) / x.scale;
            return v + inwards * 8 * std::numeric_limits<double>::epsilon() * (std::abs(v) + slack);
        };
        low = column <= lowest_ ? -INFINITY : value(origin_ + column * width_ + margin, 1);
        high = column >= highest_ ? INFINITY : value(origin_ + (column + 1) * width_ - margin, -1);
    }

    // The run's first, lowest, highest and last point in their order, each once (which of the
    // two extremes is drawn higher does not matter).
    void Flush(const Run& run)
    {
        const qsizetype kept[] = {run.first, std::min(run.least, run.most), std::max(run.least, run.most), run.last};
        qsizetype previous = -1;
        for (const qsizetype k : kept)
            if (k != previous) {
                out_.points.append(plot_.At(values_[k]));
                previous = k;
            }
    }

    void EndPiece()
    {
        if (out_.points.size() > out_.PieceBegin(out_.ends.size()))
            out_.ends.push_back(out_.points.size());
    }

    const QPointF* values_;
    qsizetype count_;
    const PlotPixels plot_;
    PixelLine& out_;
    double origin_, width_, perPixel_;
    // The outermost columns, which take every point beyond them.
    double lowest_ = 0, highest_ = 0;
    // The values of y within reach of finite pixels.
    double yLow_ = 0, yHigh_ = 0;
};

}  // namespace

void PixelLine::Clear()
{
    points.clear();
    ends.clear();
}

void DecimateLine(const QList<QPointF>& points, const PlotPixels& plot, const PixelColumns& columns, PixelLine& out)
{
    out.Clear();
    Decimator(points, plot, columns, out).Cut();
}

}  // namespace teplo
