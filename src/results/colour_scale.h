#pragma once
// The colours of the map u(x,t), from cold (the least u) to hot, and the scale that names them.

#include "results/chart_axes.h"

#include <QColor>
#include <QRectF>

class QPainter;

namespace teplo {

// share 0 … 1 of the way from the least to the greatest value; outside it, or not a number,
// the end colours.
QColor HeatColour(double share);

// For values that are not numbers.
inline constexpr QRgb kNoValueRgb = 0x808080;

// The scale: a bar of the colours with ticks at round values and their labels at its right.
class ColourScale {
public:
    ColourScale(ValueRange range, char separator);
    // Room the bar, its labels and its title take, beside the plot.
    double Width() const;
    // The bar over the height of `plot`, to its right.
    void Draw(QPainter& painter, const QRectF& plot, const QString& title) const;

private:
    ValueRange range_;
    char separator_;
};

}  // namespace teplo
