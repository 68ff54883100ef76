#include "results/chart_axes.h"

#include "results/number_text.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace teplo {
namespace {

constexpr double kTickLength = 4;
constexpr double kGap = 4;              // between a tick, its label and the axis title
constexpr double kPixelsPerXTick = 90;  // the densest the labels of an axis may stand
constexpr double kPixelsPerYTick = 45;
const QColor kGridColour(0xE0, 0xE0, 0xE0);

// Never below one, even when an area smaller than its margins makes the pixels negative. 400
// pixels at 90 a tick allow 4.
int MaxTicks(double pixels, double perTick) { return std::max(1, static_cast<int>(pixels / perTick)); }

ValueRange Scaled(const ValueRange& range, bool log)
{
    return log ? ValueRange{std::log10(range.min), std::log10(range.max)} : range;
}

// Round ticks; on a logarithmic axis never closer than a decade apart. On a linear one
// denser where fewer than `least` would lie in the range: a spacing of at most eight steps
// over the range, which the loop reaches, always holds three.
TickSpacing AxisTicks(const ValueRange& scaled, bool log, int maxTicks, int least = 0)
{
    TickSpacing ticks = RoundTicks(scaled.min, scaled.max, maxTicks);
    if (log && ticks.interval < 1)
        return {std::ceil(scaled.min), 1, 0};
    for (int more = maxTicks + 1;
         !log && more <= maxTicks + 8 && std::ssize(TickValues(ticks, scaled.min, scaled.max)) < least; ++more)
        ticks = RoundTicks(scaled.min, scaled.max, more);
    return ticks;
}

}  // namespace

double Share(double value, ValueRange range)
{
    // Halving every term leaves the quotient unchanged but keeps it finite: for -1e308 to 1e308
    // the plain difference overflows, while the halves give 5e307/1e308 = 0.5 for the value 0. The
    // range must not be empty, as its width is the divisor; values outside it give shares below 0
    // or above 1.
    const double half = std::isfinite(range.max - range.min) ? 1 : 0.5;
    return (value * half - range.min * half) / (range.max * half - range.min * half);
}

QString TickLabel(double value, const TickSpacing& spacing, char separator)
{
    return QString::fromStdString(spacing.exponent ? ExponentForm(value, spacing.decimals, separator)
                                                   : FixedForm(value, spacing.decimals, separator));
}

QString DecadeLabel(int exponent)
{
    // Looked up by digit because the superscripts are not consecutive in Unicode: ¹, ² and ³ stand
    // apart from the others.
    static const char16_t kSuperscripts[] = u"⁰¹²³⁴⁵⁶⁷⁸⁹";
    QString label = QStringLiteral("10");
    if (exponent < 0)
        label += QChar(u'⁻');
    for (QChar digit : QString::number(std::abs(exponent)))
        label += QChar(kSuperscripts[digit.digitValue()]);
    return label;
}

ValueRange DrawableRange(double min, double max)
{
    // Reversed bounds are replaced too, so a range returned from here never runs backwards.
    if (!std::isfinite(min) || !std::isfinite(max) || min > max)
        return {0, 1};
    if (min == max)
        return {min - 1, max + 1};
    return {min, max};
}

std::vector<double> TickValues(const TickSpacing& spacing, double min, double max)
{
    std::vector<double> values;
    const double slack = spacing.interval * 1e-9;
    for (int k = 0;; ++k) {
        // In halves where the way from the anchor is beyond the doubles.
        const double way = k * spacing.interval;
        const double value =
            std::isfinite(way) ? spacing.anchor + way : (spacing.anchor / 2 + k * (spacing.interval / 2)) * 2;
        if (value > max + slack || k > 1000)
            break;
        if (value >= min - slack)
            values.push_back(std::abs(value) < slack ? 0.0 : value);
    }
    return values;
}

QFont ChartFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    // Set in pixels to match the gaps and tick lengths of the layout, which are pixels too.
    font.setPixelSize(12);
    return font;
}

ChartAxes::ChartAxes(const AxesPlan& plan, const QRectF& area, double rightRoom) : plan_(plan), area_(area)
{
    const QFontMetricsF metrics(ChartFont());
    const double line = metrics.height();
    xScaled_ = Scaled(plan.x, plan.xLog);
    yScaled_ = Scaled(plan.y, plan.yLog);
    yTicks_ = AxisTicks(yScaled_, plan.yLog, MaxTicks(area.height() - 3 * line, kPixelsPerYTick), plan.leastYTicks);
    double labelWidth = 0;
    for (double value : TickValues(yTicks_, yScaled_.min, yScaled_.max))
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(Label(value, yTicks_, plan.yLog)));

    const double left = line + kGap + labelWidth + kGap + kTickLength;
    const double across = line + kGap + line + kTickLength;  // title, label, tick
    // The outermost labels stand half over the plot's edges: the last x label at most by half
    // the width of the greatest value's label.
    const double half = line / 2;
    const TickSpacing roughX = AxisTicks(xScaled_, plan.xLog, MaxTicks(area.width() - left, kPixelsPerXTick));
    const double right = std::max(rightRoom, metrics.horizontalAdvance(Label(xScaled_.max, roughX, plan.xLog)) / 2);
    plot_ = area.adjusted(left, plan.xOnTop ? across : half, -right, plan.xOnTop ? -half : -across);
    xTicks_ = AxisTicks(xScaled_, plan.xLog, MaxTicks(plot_.width(), kPixelsPerXTick));
}

QString ChartAxes::Label(double value, const TickSpacing& spacing, bool log) const
{
    // The constructor also passes the end of the range, which may lie between decades; 2.7 then
    // rounds to 10³, good enough to measure a width.
    return log ? DecadeLabel(static_cast<int>(std::lround(value))) : TickLabel(value, spacing, plan_.separator);
}

double ChartAxes::PixelX(double x) const { return ScaledPixelX(plan_.xLog ? std::log10(x) : x); }

double ChartAxes::PixelY(double y) const { return ScaledPixelY(plan_.yLog ? std::log10(y) : y); }

std::vector<double> ChartAxes::YTicks() const { return TickValues(yTicks_, yScaled_.min, yScaled_.max); }

double ChartAxes::ScaledPixelX(double x) const { return plot_.left() + Share(x, xScaled_) * plot_.width(); }

double ChartAxes::ScaledPixelY(double y) const
{
    const double share = Share(y, yScaled_);
    // Painter coordinates grow downwards, so the usual upward axis is measured from the bottom. In
    // a plot from 10 to 210, a share of 0.25 lies at 160, or at 60 with yDown.
    return plan_.yDown ? plot_.top() + share * plot_.height() : plot_.bottom() - share * plot_.height();
}

void ChartAxes::Draw(QPainter& painter) const
{
    painter.save();
    painter.setFont(ChartFont());
    const QFontMetricsF metrics(painter.font());
    const double line = metrics.height();

    const std::vector<double> xs = TickValues(xTicks_, xScaled_.min, xScaled_.max);
    const std::vector<double> ys = YTicks();
    if (plan_.grid) {
        painter.setPen(QPen(kGridColour, 0));
        for (double x : xs)
            painter.drawLine(QPointF(ScaledPixelX(x), plot_.top()), QPointF(ScaledPixelX(x), plot_.bottom()));
        for (double y : ys)
            painter.drawLine(QPointF(plot_.left(), ScaledPixelY(y)), QPointF(plot_.right(), ScaledPixelY(y)));
    }

    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(plot_);
    const double edge = plan_.xOnTop ? plot_.top() : plot_.bottom();
    const double outward = plan_.xOnTop ? -1 : 1;
    for (double x : xs) {
        const double px = ScaledPixelX(x);
        painter.drawLine(QPointF(px, edge), QPointF(px, edge + outward * kTickLength));
        const QString label = Label(x, xTicks_, plan_.xLog);
        const double width = metrics.horizontalAdvance(label);
        const double top = plan_.xOnTop ? edge - kTickLength - line : edge + kTickLength;
        painter.drawText(QRectF(px - width / 2, top, width, line), Qt::AlignCenter, label);
    }
    for (double y : ys) {
        const double py = ScaledPixelY(y);
        painter.drawLine(QPointF(plot_.left() - kTickLength, py), QPointF(plot_.left(), py));
        const QRectF box(area_.left(), py - line / 2, plot_.left() - kTickLength - kGap - area_.left(), line);
        painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, Label(y, yTicks_, plan_.yLog));
    }

    const double titleTop =
        plan_.xOnTop ? plot_.top() - kTickLength - 2 * line - kGap : plot_.bottom() + kTickLength + line + kGap;
    painter.drawText(QRectF(plot_.left(), titleTop, plot_.width(), line), Qt::AlignCenter, plan_.xTitle);
    // The y title reads upwards along the axis.
    painter.translate(area_.left(), plot_.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-plot_.height() / 2, 0, plot_.height(), line), Qt::AlignCenter, plan_.yTitle);
    painter.restore();
}

}  // namespace teplo
