#include "results/layer_plot.h"

#include "analysis/layer_measures.h"
#include "base/figure_text.h"
#include "results/analysis_views.h"
#include "results/chart_axes.h"
#include "results/curve_colours.h"
#include "results/picture_file.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace teplo {
namespace {

constexpr double kMargin = 10;
constexpr double kPadding = 0.04;  // of the span of u, above and below the curves
constexpr double kSwatch = 24;     // the line of a legend entry
constexpr double kGap = 6;
const QColor kExactColour(0x50, 0x50, 0x50);
const QString kExactName = QStringLiteral("U(x,t), точное");

// Colours are taken by curve index without a bounds check, so raising the limit of curves past the
// palette has to stop the build.
static_assert(kCurveColours.size() >= kMostPlotCurves);

// Starts inside out, the minima at +infinity and the maxima at -infinity, so the first finite
// value sets both ends. The initialisers build on xMin, which must stay declared first. With no
// finite value it stays inside out and reaches DrawableRange that way.
struct Extent {
    double xMin = std::numeric_limits<double>::infinity(), xMax = -xMin;
    double uMin = xMin, uMax = -xMin;
};

Extent ExtentOf(const std::vector<const Layer*>& curves)
{
    Extent e;
    for (const Layer* layer : curves) {
        for (double x : layer->x)
            if (std::isfinite(x)) {
                e.xMin = std::min(e.xMin, x);
                e.xMax = std::max(e.xMax, x);
            }
        for (double u : layer->u)
            if (std::isfinite(u)) {
                e.uMin = std::min(e.uMin, u);
                e.uMax = std::max(e.uMax, u);
            }
    }
    return e;
}

QString TimeText(const Layer& layer, char separator)
{
    return QStringLiteral("t = ") + QString::fromStdString(FigureText(layer.t, separator));
}

bool AnyFinite(const Layer& layer)
{
    return std::any_of(layer.u.begin(), layer.u.end(), [](double u) { return std::isfinite(u); });
}

// The chart's title with U: the error of the last layer drawn that has U, "" without one.
QString ErrorTitle(const std::vector<const Layer*>& curves, const std::vector<const Layer*>& exact, char separator)
{
    for (std::size_t k = exact.size(); k-- > 0;) {
        if (!AnyFinite(*exact[k]))
            continue;
        const Layer& layer = *curves[k];
        const double h = layer.x.size() > 1 ? layer.x[1] - layer.x[0] : 0;
        return TimeText(layer, separator) + QStringLiteral("   слой %1   ").arg(layer.number) +
               LayerErrorText(ErrorAgainst(layer.x, layer.u, exact[k]->u, h), separator);
    }
    return {};
}

// A curve broken where u is not a number.
QPainterPath CurvePath(const ChartAxes& axes, const Layer& layer)
{
    QPainterPath path;
    // False at the start and after a gap, when the next point must begin a new stroke: u of 1, 2,
    // NaN, 3, 4 gives two strokes with nothing drawn between 2 and 3.
    bool drawing = false;
    for (std::size_t i = 0; i < layer.x.size() && i < layer.u.size(); ++i) {
        if (!std::isfinite(layer.u[i]) || !std::isfinite(layer.x[i])) {
            drawing = false;
            continue;
        }
        const QPointF point(axes.PixelX(layer.x[i]), axes.PixelY(layer.u[i]));
        if (drawing)
            path.lineTo(point);
        else
            path.moveTo(point);
        drawing = true;
    }
    return path;
}

class Legend {
public:
    Legend(const std::vector<const Layer*>& curves, std::size_t total, char separator, bool exact) : exact_(exact)
    {
        for (const Layer* layer : curves)
            lines_.push_back(TimeText(*layer, separator));
        if (exact_)
            lines_.push_back(kExactName);
        if (total > curves.size())
            note_ = QStringLiteral("%1 из %2 слоёв").arg(curves.size()).arg(total);
        const QFontMetricsF metrics(ChartFont());
        for (const QString& line : lines_)
            width_ = std::max(width_, kSwatch + kGap + metrics.horizontalAdvance(line));
        width_ = std::max(width_, metrics.horizontalAdvance(note_));
        width_ += 2 * kGap;
    }

    double Width() const { return width_ + kGap; }

    void Draw(QPainter& painter, const QRectF& plot) const
    {
        painter.save();
        painter.setFont(ChartFont());
        const double line = QFontMetricsF(painter.font()).height();
        const double rows = lines_.size() + (note_.isEmpty() ? 0 : 1);
        const QRectF box(plot.right() + kGap, plot.top(), width_, rows * line + 2 * kGap);
        painter.setPen(QPen(QColor(0xA0, 0xA0, 0xA0), 0));
        painter.setBrush(Qt::white);
        painter.drawRect(box);
        for (std::size_t k = 0; k < lines_.size(); ++k) {
            const double y = box.top() + kGap + k * line;
            const bool exactLine = exact_ && k + 1 == lines_.size();
            painter.setPen(exactLine ? QPen(kExactColour, 1.5, Qt::DashLine) : QPen(QColor(kCurveColours[k]), 2));
            const double middle = y + line / 2;
            painter.drawLine(QPointF(box.left() + kGap, middle), QPointF(box.left() + kGap + kSwatch, middle));
            painter.setPen(Qt::black);
            painter.drawText(QRectF(box.left() + 2 * kGap + kSwatch, y, width_, line), Qt::AlignLeft | Qt::AlignVCenter,
                             lines_[k]);
        }
        if (!note_.isEmpty()) {
            painter.setPen(QColor(0x50, 0x50, 0x50));
            painter.drawText(QRectF(box.left() + kGap, box.top() + kGap + lines_.size() * line, width_, line),
                             Qt::AlignLeft | Qt::AlignVCenter, note_);
        }
        painter.restore();
    }

private:
    bool exact_;  // the last line names U
    std::vector<QString> lines_;
    QString note_;
    double width_ = 0;
};

}  // namespace

void DrawLayerPlot(QPainter& painter, const QRect& area, std::span<const Layer> layers, char separator,
                   std::size_t total, std::span<const Layer> exact)
{
    painter.fillRect(area, Qt::white);
    std::vector<const Layer*> curves, exactCurves;
    for (std::size_t k : EvenlyChosen(layers.size(), kMostPlotCurves)) {
        curves.push_back(&layers[k]);
        if (exact.size() == layers.size())
            exactCurves.push_back(&exact[k]);
    }
    const bool withExact =
        std::any_of(exactCurves.begin(), exactCurves.end(), [](const Layer* u) { return AnyFinite(*u); });
    const QString title = ErrorTitle(curves, exactCurves, separator);

    std::vector<const Layer*> drawn = curves;
    drawn.insert(drawn.end(), exactCurves.begin(), exactCurves.end());
    const Extent e = ExtentOf(drawn);
    ValueRange u = DrawableRange(e.uMin, e.uMax);
    // Of a span beyond the doubles too, and never past them.
    const double pad = (u.max / 2 - u.min / 2) * (2 * kPadding);
    u = {std::max(u.min - pad, -std::numeric_limits<double>::max()),
         std::min(u.max + pad, std::numeric_limits<double>::max())};
    const AxesPlan plan{.x = DrawableRange(e.xMin, e.xMax),
                        .y = u,
                        .xTitle = QStringLiteral("x"),
                        .yTitle = QStringLiteral("u(x, t)"),
                        .separator = separator};
    const Legend legend(curves, std::max(total, layers.size()), separator, withExact);
    const double titleHeight = title.isEmpty() ? 0 : QFontMetricsF(ChartFont()).height() + kGap;
    const QRectF frame = QRectF(area).adjusted(kMargin, kMargin, -kMargin, -kMargin);
    const ChartAxes axes(plan, frame.adjusted(0, titleHeight, 0, 0), curves.empty() ? 0 : legend.Width());
    axes.Draw(painter);
    if (!title.isEmpty()) {
        painter.save();
        painter.setFont(ChartFont());
        painter.setPen(Qt::black);
        painter.drawText(QRectF(frame.left(), frame.top(), frame.width(), titleHeight - kGap), Qt::AlignCenter, title);
        painter.restore();
    }

    painter.save();
    painter.setClipRect(axes.Plot());
    painter.setBrush(Qt::NoBrush);
    for (std::size_t k = 0; k < curves.size(); ++k) {
        painter.setPen(QPen(QColor(kCurveColours[k]), 1.5));
        painter.drawPath(CurvePath(axes, *curves[k]));
    }
    // Dark over the coloured curves, each U beside its layer's curve.
    painter.setPen(QPen(kExactColour, 1.2, Qt::DashLine));
    for (const Layer* u : exactCurves)
        painter.drawPath(CurvePath(axes, *u));
    painter.restore();
    if (!curves.empty())
        legend.Draw(painter, axes.Plot());
}

QImage LayerPlotImage(std::span<const Layer> layers, QSize size, char separator, double pixelRatio)
{
    return PictureImage(size, pixelRatio,
                        [&](QPainter& painter, const QRect& area) { DrawLayerPlot(painter, area, layers, separator); });
}

void SaveLayerPlot(const QString& path, std::span<const Layer> layers, QSize size, char separator, double pixelRatio)
{
    SavePicture(path, size, pixelRatio,
                [&](QPainter& painter, const QRect& area) { DrawLayerPlot(painter, area, layers, separator); });
}

}  // namespace teplo
