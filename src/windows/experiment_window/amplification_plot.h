#pragma once
// The small plot of the calculation page: |G(φ)| of the scheme as entered over φ ∈ [0; π], the
// line |G| = 1, and the modes that grow (taken with b = 0, as r is) marked above it.

#include "form/stability.h"

#include <QWidget>

#include <vector>

namespace teplo {

class AmplificationPlot final : public QWidget {
    Q_OBJECT

public:
    explicit AmplificationPlot(QWidget* parent = nullptr);

    // Redraws for r, the weight and b·Δt.
    void SetScheme(double r, double sigma, double bDt);
    const std::vector<AmplificationPoint>& Curve() const { return curve_; }
    const AmplificationVerdict& Verdict() const { return verdict_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<AmplificationPoint> curve_;
    AmplificationVerdict verdict_;
    double top_ = 1.2;
};

}  // namespace teplo
