#include "windows/experiment_window/amplification_plot.h"

#include "engine/numbers.h"
#include "results/chart_axes.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace teplo {
namespace {

constexpr int kSamples = 181;
// The plot shows |G| up to a little above its largest value, at least 1.4 (room for the label of
// |G| = 1) and at most 3: past 3 a mode grows so fast that the height of the curve tells nothing more.
constexpr double kLeastTop = 1.4;
constexpr double kMostTop = 3;
const QColor kCurveColour(0, 128, 64);
const QColor kGrowingColour(220, 0, 0, 45);

}  // namespace

AmplificationPlot::AmplificationPlot(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("AmplificationPlot"));
    setMinimumSize(180, 110);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    SetScheme(0, 0, 0);
}

QSize AmplificationPlot::sizeHint() const { return {200, 130}; }

void AmplificationPlot::SetScheme(double r, double sigma, double bDt)
{
    curve_ = AmplificationCurve(r, sigma, bDt, kSamples);
    verdict_ = VerdictAtZeroB(r, sigma);
    double highest = 0;
    for (const AmplificationPoint& point : curve_)
        if (std::isfinite(point.g))
            highest = std::max(highest, point.g);
    top_ = std::clamp(highest * 1.05, kLeastTop, kMostTop);
    update();
}

void AmplificationPlot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), palette().base());
    AxesPlan plan;
    // φ in units of π: the ticks fall on 0, π/2 and π.
    plan.x = {0, 1};
    plan.y = {0, top_};
    plan.xTitle = QStringLiteral("φ/π");
    plan.yTitle = QStringLiteral("|G(φ)|");
    plan.separator = DecimalSeparator();
    const ChartAxes axes(plan, QRectF(rect()).adjusted(2, 2, -2, -2), 6);
    axes.Draw(painter);
    const QRectF plot = axes.Plot();
    painter.setClipRect(plot);

    const double one = axes.PixelY(1);
    if (verdict_.unstableFrom)
        painter.fillRect(QRectF(QPointF(axes.PixelX(*verdict_.unstableFrom / std::numbers::pi), plot.top()),
                                QPointF(plot.right(), one)),
                         kGrowingColour);
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    painter.drawLine(QPointF(plot.left(), one), QPointF(plot.right(), one));
    painter.setFont(ChartFont());
    const QRectF label(plot.left(), one - painter.fontMetrics().height() - 1, plot.width() - 4,
                       painter.fontMetrics().height());
    painter.drawText(label, Qt::AlignRight | Qt::AlignBottom, QStringLiteral("|G| = 1"));

    // A pole (b < 0) breaks the curve.
    QPainterPath path;
    bool drawing = false;
    for (const AmplificationPoint& point : curve_) {
        if (!std::isfinite(point.g)) {
            drawing = false;
            continue;
        }
        const QPointF at(axes.PixelX(point.phi / std::numbers::pi), axes.PixelY(std::min(point.g, 2 * top_)));
        if (drawing)
            path.lineTo(at);
        else
            path.moveTo(at);
        drawing = true;
    }
    painter.setPen(QPen(kCurveColour, 2));
    painter.drawPath(path);
}

}  // namespace teplo
