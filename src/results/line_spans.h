#pragma once
// A line some pixels wide along a polyline, drawn by hand without antialiasing: as the
// rectangles of pixels it covers, one a pixel column and one for several alike (in each stretch
// of the line that goes one way), which a painter fills far faster than it strokes a wide pen
// along many points. A line w pixels wide covers the w × w pixels from every cell
// (floor(x − s), floor(y − s)), s = (w − 1)/2, that the polyline passes through, as a pen w
// pixels wide covers the pixels whose centres lie within w/2 of a point of it. Cut down to the
// columns of the same cells (PixelColumns with origin s and width 1), a line covers exactly the
// pixels of the whole one.

#include "results/column_decimation.h"

#include <QRect>

#include <vector>

class QPainter;

namespace teplo {

// The pixels of line, `width` pixels wide, within clip: into rects, whose memory is used again.
void LineSpans(const PixelLine& line, int width, const QRect& clip, std::vector<QRect>& rects);

// The cells' origin for a line `width` pixels wide.
inline double LineCellOrigin(int width) { return (width - 1) / 2.0; }

// The line as the painter's pen strokes it: each piece of two points or more a polyline.
void StrokeLine(QPainter& painter, const PixelLine& line);

}  // namespace teplo
