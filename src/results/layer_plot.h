#pragma once
// Several layers in one chart: a curve each, a legend of their t, the axis titles "x" and
// "u(x, t)", ticks at round values with the locale's separator, and U dashed beside them when
// given. What teplo-run's plot shows and its report holds.

#include "results/layer.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <span>

class QPainter;

namespace teplo {

// More layers than this are drawn as this many, evenly chosen, the first and the last among
// them; the legend says how many there were.
inline constexpr std::size_t kMostPlotCurves = 12;

// `total`: the layers these were chosen from, when there were more (teplo-run keeps some of a
// long run); the legend then counts them. `exact`: the exact solution U beside the layers, one
// for each on its nodes (NaN where U has no value), or none: each drawn dashed, and the title
// gives the error of the last layer drawn, as the window's chart does.
void DrawLayerPlot(QPainter& painter, const QRect& area, std::span<const Layer> layers, char separator,
                   std::size_t total = 0, std::span<const Layer> exact = {});

QImage LayerPlotImage(std::span<const Layer> layers, QSize size, char separator, double pixelRatio = 1);

// PNG or SVG by the suffix. Raises ResultWriteError.
void SaveLayerPlot(const QString& path, std::span<const Layer> layers, QSize size, char separator,
                   double pixelRatio = 1);

}  // namespace teplo
