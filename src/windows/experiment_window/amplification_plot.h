#pragma once
// The small plot of the calculation page: the amplification factor G(φ) of each scheme given,
// with its sign, over φ ∈ [0; π], beside it the exact factor of one step e^(−(r·φ² + b·Δt)),
// the lines G = ±1, a legend, and shaded the modes that grow by the first scheme's G.

#include "form/amplification.h"
#include "results/chart_axes.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <vector>

namespace teplo {

// A scheme whose G the plot draws: its weight, its legend entry and its colour.
struct SchemeCurve {
    double sigma = 0;
    QString name;
    QColor colour;
};

class AmplificationPlot final : public QWidget {
    Q_OBJECT

public:
    explicit AmplificationPlot(QWidget* parent = nullptr);

    // Redraws for r and b·Δt with a G curve per scheme; the first is the experiment's own, and
    // the verdict and the shaded modes are its.
    void SetSchemes(double r, double bDt, std::vector<SchemeCurve> schemes);

    // G(φ) of each scheme, in their order.
    const std::vector<std::vector<FactorPoint>>& Curves() const { return curves_; }
    const std::vector<FactorPoint>& ExactCurve() const { return exact_; }
    const GrowthVerdict& Verdict() const { return verdict_; }
    // The axes as laid out at the plot's present size: the vertical one spans every curve.
    ChartAxes Axes() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double LegendHeight() const;
    void DrawLegend(QPainter& painter) const;

    std::vector<SchemeCurve> schemes_;
    std::vector<std::vector<FactorPoint>> curves_;
    std::vector<FactorPoint> exact_;
    GrowthVerdict verdict_;
    ValueRange range_{-1.2, 1.2};
};

}  // namespace teplo
