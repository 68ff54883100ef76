#include "results/line_spans.h"

#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>

namespace teplo {
namespace {

// Rows from low to high, none while low > high.
struct Span {
    int low = INT_MAX;
    int high = INT_MIN;

    bool Empty() const { return low > high; }
    void Cover(int a, int b)
    {
        low = std::min(low, a);
        high = std::max(high, b);
    }
};

// The cells a piece of the line passes through, column by column, over the columns whose
// pixels reach into the clip.
class Cells {
public:
    Cells(int width, const QRect& clip)
        : width_(width), shift_(LineCellOrigin(width)), first_(clip.left() - (width - 1)), last_(clip.right()),
          top_(clip.top() - width), bottom_(clip.bottom() + 1), spans_(static_cast<std::size_t>(last_ - first_ + 1))
    {
    }

    void Point(const QPointF& p)
    {
        const double x = p.x() - shift_;
        if (x >= first_ && x < last_ + 1)
            Cover(static_cast<int>(std::floor(x)), p.y(), p.y());
    }

    // Within each column the segment spans the rows between where it enters and where it leaves.
    void Segment(const QPointF& a, const QPointF& b)
    {
        double ax = a.x() - shift_, bx = b.x() - shift_, ay = a.y(), by = b.y();
        if (ax > bx) {
            std::swap(ax, bx);
            std::swap(ay, by);
        }
        if (bx < first_ || ax >= last_ + 1)
            return;
        const int i0 = static_cast<int>(std::floor(std::max<double>(ax, first_)));
        const int i1 = static_cast<int>(std::floor(std::min<double>(bx, last_)));
        const double dx = bx - ax;
        for (int i = i0; i <= i1; ++i) {
            const double xl = std::max<double>(ax, i), xr = std::min<double>(bx, i + 1);
            const double yl = xl == ax ? ay : ay + (xl - ax) / dx * (by - ay);
            const double yr = xr == bx ? by : ay + (xr - ax) / dx * (by - ay);
            Cover(i, yl, yr);
        }
    }

    // The pixels of the cells covered, widened to the line's width and merged where columns
    // alike follow each other; the cells are emptied for the next piece.
    void Emit(const QRect& clip, std::vector<QRect>& rects)
    {
        if (touchedLow_ > touchedHigh_)
            return;
        const int from = std::max(clip.left(), touchedLow_);
        const int to = std::min(clip.right(), touchedHigh_ + width_ - 1);
        QRect run;
        for (int column = from; column <= to; ++column) {
            Span span;
            for (int cell = std::max(column - width_ + 1, touchedLow_); cell <= std::min(column, touchedHigh_); ++cell)
                span.Cover(At(cell).low, At(cell).high);
            const int top = span.Empty() ? 1 : std::max(span.low, clip.top());
            const int bottom = span.Empty() ? 0 : std::min(span.high + width_ - 1, clip.bottom());
            if (!run.isNull() && top == run.top() && bottom == run.bottom() && run.right() + 1 == column) {
                run.setRight(column);
                continue;
            }
            if (!run.isNull())
                rects.push_back(run);
            run = top <= bottom ? QRect(QPoint(column, top), QPoint(column, bottom)) : QRect();
        }
        if (!run.isNull())
            rects.push_back(run);
        for (int cell = touchedLow_; cell <= touchedHigh_; ++cell)
            At(cell) = Span();
        touchedLow_ = INT_MAX;
        touchedHigh_ = INT_MIN;
    }

private:
    Span& At(int cell) { return spans_[static_cast<std::size_t>(cell - first_)]; }

    int Row(double y) const { return static_cast<int>(std::floor(std::clamp<double>(y - shift_, top_, bottom_))); }

    void Cover(int cell, double y1, double y2)
    {
        At(cell).Cover(Row(std::min(y1, y2)), Row(std::max(y1, y2)));
        touchedLow_ = std::min(touchedLow_, cell);
        touchedHigh_ = std::max(touchedHigh_, cell);
    }

    int width_;
    double shift_;
    int first_, last_;  // the cells' columns
    int top_, bottom_;  // rows beyond are as good as these
    std::vector<Span> spans_;
    int touchedLow_ = INT_MAX, touchedHigh_ = INT_MIN;
};

}  // namespace

void LineSpans(const PixelLine& line, int width, const QRect& clip, std::vector<QRect>& rects)
{
    rects.clear();
    if (width < 1 || clip.isEmpty())
        return;
    Cells cells(width, clip);
    for (std::size_t piece = 0; piece < line.ends.size(); ++piece) {
        const qsizetype begin = line.PieceBegin(piece), end = line.ends[piece];
        if (end - begin == 1)
            cells.Point(line.points[begin]);
        // A piece that turns back crosses a column more than once, at rows apart: each stretch
        // in one direction is emitted on its own.
        int direction = 0;
        for (qsizetype k = begin + 1; k < end; ++k) {
            const QPointF& a = line.points[k - 1];
            const QPointF& b = line.points[k];
            const int towards = (b.x() > a.x()) - (b.x() < a.x());
            if (towards != 0 && direction != 0 && towards != direction)
                cells.Emit(clip, rects);
            direction = towards != 0 ? towards : direction;
            cells.Segment(a, b);
        }
        cells.Emit(clip, rects);
    }
}

void StrokeLine(QPainter& painter, const PixelLine& line)
{
    for (std::size_t piece = 0; piece < line.ends.size(); ++piece) {
        const qsizetype begin = line.PieceBegin(piece);
        if (line.ends[piece] - begin > 1)
            painter.drawPolyline(line.points.constData() + begin, static_cast<int>(line.ends[piece] - begin));
    }
}

}  // namespace teplo
