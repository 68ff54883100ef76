#include "windows/experiment_window/stencil_probe.h"

#include "windows/experiment_window/demo_chart.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace teplo {

StencilProbe::StencilProbe(DemoChart& chart, Explain explain)
    : QObject(&chart), chart_(chart), viewport_(chart.viewport()), explain_(std::move(explain))
{
    viewport_->installEventFilter(this);
}

std::optional<std::int32_t> StencilProbe::NodeAt(QPoint place) const
{
    const QList<QPointF> points = chart_.Curve();
    if (points.size() < 2)
        return std::nullopt;
    // The nodes lie at i·h: those within the reach across are looked at, the nearest one taken.
    const QPointF scene = chart_.mapToScene(place);
    const double x = chart_.ValueAt(scene).x();
    const double perPixel = std::abs(chart_.ValueAt(scene + QPointF(1, 0)).x() - x);
    // The first two points give the step for the whole curve, so the nodes must be evenly spaced.
    // The negated test also turns away a NaN step.
    const double h = points[1].x() - points[0].x();
    if (!(h > 0) || !std::isfinite(x))
        return std::nullopt;
    const double last = static_cast<double>(points.size() - 1);
    // With the first node at 0, h = 0.1, perPixel = 0.01 and x = 0.52, the range runs from
    // floor(4.2) = 4 to ceil(6.2) = 7. Clamping comes before the integer casts, so a place far off
    // the curve gives a valid index.
    const double from = std::clamp(std::floor((x - kReach * perPixel - points[0].x()) / h), 0.0, last);
    const double to = std::clamp(std::ceil((x + kReach * perPixel - points[0].x()) / h), 0.0, last);
    std::optional<std::int32_t> nearest;
    double best = kReach;
    for (auto i = static_cast<qsizetype>(from); i <= static_cast<qsizetype>(to); ++i) {
        const QPointF at = chart_.PositionOf(points[i]) - scene;
        const double distance = std::hypot(at.x(), at.y());
        // A node exactly kReach away still counts, and of two equally near nodes the later one
        // wins.
        if (distance <= best) {
            best = distance;
            nearest = static_cast<std::int32_t>(i);
        }
    }
    return nearest;
}

bool StencilProbe::ShowAt(QPoint place, QPoint global)
{
    shown_.clear();
    const std::optional<std::int32_t> node = NodeAt(place);
    const std::optional<QString> text = node ? explain_(*node) : std::nullopt;
    if (!text) {
        QToolTip::hideText();
        return false;
    }
    shown_ = *text;
    QToolTip::showText(global, shown_, viewport_);
    return true;
}

bool StencilProbe::eventFilter(QObject* watched, QEvent* event)
{
    // The viewport as it was given: while the chart is destroyed its events still come, and the
    // chart is no longer one to ask.
    if (watched == viewport_) {
        if (event->type() == QEvent::ToolTip) {
            const auto* help = static_cast<QHelpEvent*>(event);
            ShowAt(help->pos(), help->globalPos());
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // A click that chooses the observation point shows no stencil.
            if (mouse->button() == Qt::LeftButton && chart_.AskingPoint()) {
                shown_.clear();
                QToolTip::hideText();
            } else if (mouse->button() == Qt::LeftButton) {
                ShowAt(mouse->position().toPoint(), mouse->globalPosition().toPoint());
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace teplo
