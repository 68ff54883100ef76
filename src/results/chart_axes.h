#pragma once
// The frame of the charts a run leaves (the plot of layers, the map u(x,t)): a plot area with
// the x axis below or above it, the y axis at its left, ticks at round values labelled with the
// locale's separator, light grid lines and the two axis titles.

#include "results/round_ticks.h"

#include <QFont>
#include <QRectF>
#include <QString>

#include <vector>

class QPainter;

namespace teplo {

struct ValueRange {
    double min = 0, max = 1;
};

// A range an axis can span: a single value gets ±1 around it, a range with no finite
// bound 0 … 1.
ValueRange DrawableRange(double min, double max);

// Where the value lies in the range, 0 at its min and 1 at its max; a range wider than the
// doubles reach is taken in halves.
double Share(double value, ValueRange range);

// A tick's label: the digits its step needs, in the form the spacing chose, the separator given.
QString TickLabel(double value, const TickSpacing& spacing, char separator);

// The tick values of the spacing within [min, max].
std::vector<double> TickValues(const TickSpacing& spacing, double min, double max);

// "10⁻⁴": the label of the tick at 10^exponent of a logarithmic axis.
QString DecadeLabel(int exponent);

// The font of every chart picture, one size for labels and titles.
QFont ChartFont();

struct AxesPlan {
    ValueRange x, y;
    QString xTitle, yTitle;
    bool xOnTop = false;  // the x axis above the plot...
    bool yDown = false;   // ...and y growing downwards, as time on the map
    bool grid = true;     // grid lines at the ticks, behind what is drawn next
    char separator = ',';
    // Logarithmic axes, ticked at the powers of ten: their ranges must be positive.
    bool xLog = false, yLog = false;
    // Labelled y ticks a small chart still keeps, denser than the usual spacing where need be.
    int leastYTicks = 0;
};

class ChartAxes {
public:
    // Lays the axes out in `area`, keeping `rightRoom` pixels at its right for a legend or scale.
    ChartAxes(const AxesPlan& plan, const QRectF& area, double rightRoom);

    const QRectF& Plot() const { return plot_; }
    double PixelX(double x) const;
    double PixelY(double y) const;
    // The labelled y ticks, in the axis's own scale (the exponent on a log axis).
    std::vector<double> YTicks() const;

    // Grid, frame, ticks, labels and titles, in the chart font.
    void Draw(QPainter& painter) const;

private:
    // The label of a tick at `value`, in the axis's own scale (the exponent on a log axis).
    QString Label(double value, const TickSpacing& spacing, bool log) const;
    double ScaledPixelX(double x) const;
    double ScaledPixelY(double y) const;

    AxesPlan plan_;
    QRectF area_;
    QRectF plot_;
    ValueRange xScaled_, yScaled_;  // the ranges in each axis's own scale
    TickSpacing xTicks_, yTicks_;
};

}  // namespace teplo
