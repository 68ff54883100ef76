#include "windows/experiment_window/amplification_plot.h"

#include "engine/numbers.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace teplo {
namespace {

constexpr int kSamples = 181;
// G = ±1 and their labels stand inside the plot whatever the curves.
constexpr double kLeastReach = 1.2;
constexpr double kPadding = 0.05;  // of the vertical span, above and below
constexpr int kLeastTicks = 3;
constexpr double kSwatch = 20;
constexpr double kGap = 4;
const QColor kExactColour(0x50, 0x50, 0x50);
const QColor kGrowingColour(220, 0, 0, 45);
const QString kExactName = QStringLiteral("e^(−(rφ² + b·Δt)), точный");

// The curve, broken at a pole; far beyond the range it is drawn at its edge's distance, which
// the clip hides, so that no coordinate overflows.
QPainterPath CurvePath(const ChartAxes& axes, const std::vector<FactorPoint>& curve, const ValueRange& range)
{
    const double span = range.max - range.min;
    QPainterPath path;
    bool drawing = false;
    for (const FactorPoint& point : curve) {
        if (!std::isfinite(point.g)) {
            drawing = false;
            continue;
        }
        const double g = std::clamp(point.g, range.min - span, range.max + span);
        const QPointF at(axes.PixelX(point.phi / std::numbers::pi), axes.PixelY(g));
        if (drawing)
            path.lineTo(at);
        else
            path.moveTo(at);
        drawing = true;
    }
    return path;
}

// G is monotone between its pole and the ends of [0; π] and the exact factor too, so the ends
// of the curves bound what the range must show.
ValueRange RangeOf(const std::vector<std::vector<FactorPoint>>& curves)
{
    double low = -kLeastReach, high = kLeastReach;
    for (const std::vector<FactorPoint>& curve : curves)
        for (const FactorPoint* end : {&curve.front(), &curve.back()})
            if (std::isfinite(end->g)) {
                low = std::min(low, end->g);
                high = std::max(high, end->g);
            }
    const double pad = (high - low) * kPadding;
    return {low - pad, high + pad};
}

}  // namespace

AmplificationPlot::AmplificationPlot(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("AmplificationPlot"));
    setMinimumSize(180, 170);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    SetSchemes(0, 0, {{0, QStringLiteral("G(φ)"), QColor(0, 128, 64)}});
}

QSize AmplificationPlot::sizeHint() const { return {200, 180}; }

void AmplificationPlot::SetSchemes(double r, double bDt, std::vector<SchemeCurve> schemes)
{
    schemes_ = std::move(schemes);
    curves_.clear();
    for (const SchemeCurve& scheme : schemes_)
        curves_.push_back(FactorCurve(r, scheme.sigma, bDt, kSamples));
    exact_ = ExactFactorCurve(r, bDt, kSamples);
    verdict_ = schemes_.empty() ? GrowthVerdict{} : VerdictOfG(r, schemes_.front().sigma, bDt);
    std::vector<std::vector<FactorPoint>> all = curves_;
    all.push_back(exact_);
    range_ = RangeOf(all);
    update();
}

double AmplificationPlot::LegendHeight() const
{
    return static_cast<double>(schemes_.size() + 1) * QFontMetricsF(ChartFont()).height() + kGap;
}

ChartAxes AmplificationPlot::Axes() const
{
    AxesPlan plan;
    // φ in units of π: the ticks fall on 0, π/2 and π.
    plan.x = {0, 1};
    plan.y = range_;
    plan.xTitle = QStringLiteral("φ/π");
    plan.yTitle = QStringLiteral("G(φ)");
    plan.separator = DecimalSeparator();
    plan.leastYTicks = kLeastTicks;
    return ChartAxes(plan, QRectF(rect()).adjusted(2, 2, -2, -2 - LegendHeight()), 6);
}

void AmplificationPlot::DrawLegend(QPainter& painter) const
{
    painter.save();
    painter.setFont(ChartFont());
    const QFontMetricsF metrics(painter.font());
    const double line = metrics.height();
    double top = height() - LegendHeight() + kGap / 2;
    const auto entry = [&](const QString& name, const QPen& pen) {
        const double middle = top + line / 2;
        painter.setPen(pen);
        painter.drawLine(QPointF(kGap, middle), QPointF(kGap + kSwatch, middle));
        painter.setPen(palette().color(QPalette::Text));
        const double left = 2 * kGap + kSwatch;
        painter.drawText(QRectF(left, top, width() - left, line), Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(name, Qt::ElideRight, width() - left - kGap));
        top += line;
    };
    for (const SchemeCurve& scheme : schemes_)
        entry(scheme.name, QPen(scheme.colour, 2));
    entry(kExactName, QPen(kExactColour, 1.5, Qt::DashLine));
    painter.restore();
}

void AmplificationPlot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), palette().base());
    const ChartAxes axes = Axes();
    axes.Draw(painter);
    DrawLegend(painter);
    const QRectF plot = axes.Plot();
    painter.setClipRect(plot);

    for (const PhiBand& band : verdict_.growing)
        painter.fillRect(QRectF(QPointF(axes.PixelX(band.from / std::numbers::pi), plot.top()),
                                QPointF(axes.PixelX(band.to / std::numbers::pi), plot.bottom())),
                         kGrowingColour);
    painter.setFont(ChartFont());
    const double line = painter.fontMetrics().height();
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    for (const auto& [level, label] : {std::pair{1.0, QStringLiteral("G = 1")}, {-1.0, QStringLiteral("G = −1")}}) {
        const double y = axes.PixelY(level);
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        // Above the line of 1 and below that of −1, towards the growing side, where the plot
        // has room for the label there.
        const bool outward = level > 0 ? y - plot.top() > line + 1 : plot.bottom() - y > line + 1;
        const bool above = (level > 0) == outward;
        painter.drawText(QRectF(plot.left(), above ? y - line - 1 : y + 1, plot.width() - 4, line),
                         Qt::AlignRight | (above ? Qt::AlignBottom : Qt::AlignTop), label);
    }

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kExactColour, 1.5, Qt::DashLine));
    painter.drawPath(CurvePath(axes, exact_, range_));
    // The experiment's own scheme last, over the others.
    for (std::size_t k = curves_.size(); k-- > 0;) {
        painter.setPen(QPen(schemes_[k].colour, 2));
        painter.drawPath(CurvePath(axes, curves_[k], range_));
    }
}

}  // namespace teplo
