#include "results/colour_scale.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace teplo {
namespace {

// Blue through pale yellow to red, even steps in lightness on either side.
constexpr std::array<QRgb, 11> kStops = {
    0x313695, 0x4575b4, 0x74add1, 0xabd9e9, 0xe0f3f8, 0xffffbf, 0xfee090, 0xfdae61, 0xf46d43, 0xd73027, 0xa50026,
};

constexpr double kGap = 10;  // between the plot and the bar
constexpr double kBarWidth = 16;
constexpr double kTickLength = 4;
constexpr double kPixelsPerTick = 45;
constexpr int kMostTicks = 10;  // so that Width knows the finest step Draw may take

}  // namespace

QColor HeatColour(double share)
{
    const double at = std::clamp(std::isnan(share) ? 0.0 : share, 0.0, 1.0) * (kStops.size() - 1);
    const std::size_t low = std::min(static_cast<std::size_t>(at), kStops.size() - 2);
    const double w = at - low;
    const QColor a(kStops[low]), b(kStops[low + 1]);
    return QColor::fromRgbF(static_cast<float>(a.redF() + w * (b.redF() - a.redF())),
                            static_cast<float>(a.greenF() + w * (b.greenF() - a.greenF())),
                            static_cast<float>(a.blueF() + w * (b.blueF() - a.blueF())));
}

ColourScale::ColourScale(ValueRange range, char separator) : range_(range), separator_(separator) {}

double ColourScale::Width() const
{
    const QFontMetricsF metrics(ChartFont());
    // The widest labels are those of the bounds, or of a negative value near them.
    const TickSpacing ticks = RoundTicks(range_.min, range_.max, kMostTicks);
    double label = 0;
    for (double value : TickValues(ticks, range_.min, range_.max))
        label = std::max(label, metrics.horizontalAdvance(TickLabel(value, ticks, separator_)));
    return kGap + kBarWidth + kTickLength + 4 + label + 4;
}

void ColourScale::Draw(QPainter& painter, const QRectF& plot, const QString& title) const
{
    painter.save();
    painter.setFont(ChartFont());
    const QFontMetricsF metrics(painter.font());
    const QRectF bar(plot.right() + kGap, plot.top(), kBarWidth, plot.height());

    QLinearGradient gradient(bar.bottomLeft(), bar.topLeft());
    for (std::size_t k = 0; k < kStops.size(); ++k)
        gradient.setColorAt(static_cast<double>(k) / (kStops.size() - 1), QColor(kStops[k]));
    painter.fillRect(bar, gradient);
    painter.setPen(QPen(Qt::black, 0));
    painter.drawRect(bar);

    const int most = std::clamp(static_cast<int>(bar.height() / kPixelsPerTick), 1, kMostTicks);
    const TickSpacing ticks = RoundTicks(range_.min, range_.max, most);
    const double line = metrics.height();
    for (double value : TickValues(ticks, range_.min, range_.max)) {
        const double y = bar.bottom() - Share(value, range_) * bar.height();
        painter.drawLine(QPointF(bar.right(), y), QPointF(bar.right() + kTickLength, y));
        painter.drawText(QRectF(bar.right() + kTickLength + 4, y - line / 2, 1000, line),
                         Qt::AlignLeft | Qt::AlignVCenter, TickLabel(value, ticks, separator_));
    }
    // In the row of the x axis title, clear of the last x label.
    painter.drawText(QRectF(bar.left() - 20, bar.top() - kTickLength - 2 * line - 4, bar.width() + 40, line),
                     Qt::AlignCenter, title);
    painter.restore();
}

}  // namespace teplo
