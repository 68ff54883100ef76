#pragma once
// A plot of curves over t or h in a widget, drawn as its pictures are.

#include "results/series_plot.h"

#include <QWidget>

namespace teplo {

class SeriesPlotView final : public QWidget {
    Q_OBJECT

public:
    explicit SeriesPlotView(QWidget* parent = nullptr);

    void SetPlot(SeriesPlot plot);
    const SeriesPlot& Plot() const { return plot_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SeriesPlot plot_;
};

}  // namespace teplo
