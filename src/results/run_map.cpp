#include "results/run_map.h"

#include "results/chart_axes.h"
#include "results/colour_scale.h"
#include "results/picture_file.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace teplo {
namespace {

constexpr double kMargin = 10;

// Where a coordinate falls between two of the ascending values: the lower one's index and the
// share of the way to the next.
struct Between {
    std::size_t low = 0;
    double w = 0;
};

// A binary search that needs ascending values. In 0, 1, 3 the coordinate 2 gives low 1 and w 0.5.
// A coordinate at or below the first value, a NaN or a list of fewer than two values gives index 0
// with no share; one at or past the last value gives the last index, so nothing is extrapolated.
Between Locate(const double* begin, std::size_t count, double at)
{
    if (count < 2 || !(at > begin[0]))
        return {};
    const double* upper = std::upper_bound(begin, begin + count, at);
    if (upper == begin + count)
        return {count - 1, 0};
    const std::size_t high = static_cast<std::size_t>(upper - begin);
    const double span = begin[high] - begin[high - 1];
    return {high - 1, span > 0 ? (at - begin[high - 1]) / span : 0};
}

// A zero share returns a untouched: 0 * (b - a) is NaN when b is infinite, and would spoil a point
// that lies exactly on a good value.
double Mix(double a, double b, double w) { return w == 0 ? a : a + w * (b - a); }

// The layers between kept ones are read off their neighbours, linearly in x and t.
QImage MapPixels(const RunHistory& history, QSize pixels, ValueRange x, ValueRange t, ValueRange u)
{
    QImage image(pixels, QImage::Format_RGB32);
    std::array<QRgb, 256> colours;
    for (std::size_t k = 0; k < colours.size(); ++k)
        colours[k] = HeatColour(k / 255.0).rgb();

    const std::vector<double>& nodes = history.X();
    // Places along x are the same for every row, so they are found once. The 0.5 aims at the
    // middle of a pixel: over 0 to 1 at a width of 100, pixel 0 reads x = 0.005.
    std::vector<Between> columns(static_cast<std::size_t>(pixels.width()));
    for (int px = 0; px < pixels.width(); ++px)
        columns[px] = Locate(nodes.data(), nodes.size(), x.min + (px + 0.5) / pixels.width() * (x.max - x.min));
    std::vector<double> times(history.LayerCount());
    for (std::size_t k = 0; k < times.size(); ++k)
        times[k] = history.T(k);

    // A span beyond the doubles is taken in halves, as the axes take it.
    const double half = std::isfinite(u.max - u.min) ? 1 : 0.5;
    // Maps u.min to level 0 and u.max to 255: for 0 to 50 the scale is 5.1, and a value of 10 gets
    // level 51. The range must have some width, or this divides by zero.
    const double scale = 255 / (u.max * half - u.min * half);
    for (int py = 0; py < pixels.height(); ++py) {
        const Between row = Locate(times.data(), times.size(), t.min + (py + 0.5) / pixels.height() * (t.max - t.min));
        const std::span<const double> a = history.U(row.low);
        // The last layer serves as its own neighbour, which keeps the index in range; the same is
        // done for the last node below.
        const std::span<const double> b = history.U(std::min(row.low + 1, times.size() - 1));
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(py));
        for (int px = 0; px < pixels.width(); ++px) {
            const Between c = columns[px];
            const std::size_t next = std::min(c.low + 1, nodes.size() - 1);
            const double value = Mix(Mix(a[c.low], a[next], c.w), Mix(b[c.low], b[next], c.w), row.w);
            const double level = (value * half - u.min * half) * scale;
            // The test for a finite level has to precede the cast, as converting NaN to an integer
            // is undefined. Adding 0.5 rounds to the nearest entry, and the clamp keeps the ends
            // within the table.
            line[px] = std::isfinite(level) ? colours[static_cast<std::size_t>(std::clamp(level + 0.5, 0.0, 255.0))]
                                            : kNoValueRgb;
        }
    }
    return image;
}

}  // namespace

void DrawRunMap(QPainter& painter, const QRect& area, const RunHistory& history, char separator)
{
    painter.fillRect(area, Qt::white);
    const bool empty = history.Empty() || history.X().empty();
    const ValueRange x = empty ? ValueRange{} : DrawableRange(history.X().front(), history.X().back());
    // A single layer spans no time: the axis begins at it, and no colours stand for times not yet computed.
    const bool single = !empty && history.T(0) == history.T(history.LayerCount() - 1);
    const ValueRange t = empty    ? ValueRange{}
                         : single ? DrawableRange(history.T(0), history.T(0) + 1)
                                  : DrawableRange(history.T(0), history.T(history.LayerCount() - 1));
    const ValueRange u = DrawableRange(history.MinU(), history.MaxU());

    const ColourScale scale(u, separator);
    const AxesPlan plan{.x = x,
                        .y = t,
                        .xTitle = QStringLiteral("x"),
                        .yTitle = QStringLiteral("t"),
                        .xOnTop = true,
                        .yDown = true,
                        .grid = false,
                        .separator = separator};
    const ChartAxes axes(plan, QRectF(area).adjusted(kMargin, kMargin, -kMargin, -kMargin), scale.Width());
    const QRectF plot = axes.Plot();
    // Layers whose values are none of them finite have nothing to colour by.
    const bool noValue = !empty && !(history.MinU() <= history.MaxU());
    if (empty || single || noValue) {
        painter.setFont(ChartFont());
        painter.drawText(plot, Qt::AlignCenter,
                         empty    ? QStringLiteral("Слоёв пока нет")
                         : single ? QStringLiteral("Карта появится с первым шагом")
                                  : QStringLiteral("Значения не конечны: карту не раскрасить"));
    } else {
        // As many pixels as the device shows there, a sharper PNG's included.
        const double ratio = std::max(1.0, painter.device()->devicePixelRatioF());
        const QSize pixels(std::max(1, static_cast<int>(std::ceil(plot.width() * ratio))),
                           std::max(1, static_cast<int>(std::ceil(plot.height() * ratio))));
        painter.drawImage(plot, MapPixels(history, pixels, x, t, u));
    }
    axes.Draw(painter);
    scale.Draw(painter, plot, QStringLiteral("u"));
}

QImage RunMapImage(const RunHistory& history, QSize size, char separator, double pixelRatio)
{
    return PictureImage(size, pixelRatio,
                        [&](QPainter& painter, const QRect& area) { DrawRunMap(painter, area, history, separator); });
}

void SaveRunMap(const QString& path, const RunHistory& history, QSize size, char separator, double pixelRatio)
{
    // Nothing is caught here, so an error raised while saving reaches the caller.
    SavePicture(path, size, pixelRatio,
                [&](QPainter& painter, const QRect& area) { DrawRunMap(painter, area, history, separator); });
}

}  // namespace teplo
