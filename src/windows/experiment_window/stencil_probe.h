#pragma once
// The stencil of a node on the demonstration chart: the node of the curve nearest to a place
// of the chart, found through the chart's own mapping of values to pixels, and its explanation
// shown in a tool tip, on a click near it or when the pointer rests over it; a click that
// chooses the observation point x₀ shows nothing.

#include <QObject>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

namespace teplo {

class DemoChart;

class StencilProbe final : public QObject {
    Q_OBJECT

public:
    // How far from a node's point, in pixels, a place still means that node.
    static constexpr double kReach = 10;

    // The explanation of a node, or none while there is none to give (a running demonstration).
    using Explain = std::function<std::optional<QString>(std::int32_t node)>;

    StencilProbe(DemoChart& chart, Explain explain);

    // The node of the curve within kReach of a place of the chart's viewport, the nearest one.
    std::optional<std::int32_t> NodeAt(QPoint place) const;
    // What the last click or rest of the pointer showed; empty when it showed nothing.
    const QString& Shown() const { return shown_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shows the explanation of the node at the place, if any; false when there was none.
    bool ShowAt(QPoint place, QPoint global);

    DemoChart& chart_;
    QWidget* viewport_;
    Explain explain_;
    QString shown_;
};

}  // namespace teplo
