/*
 * Keeps one plot and paints it over the whole widget; SetPlot only schedules the repaint, so after
 * several quick calls just the last plot may be drawn.
 */
#include "windows/experiment_window/series_plot_view.h"

#include "engine/numbers.h"

#include <QPainter>

namespace teplo {

SeriesPlotView::SeriesPlotView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(320, 200);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void SeriesPlotView::SetPlot(SeriesPlot plot)
{
    plot_ = std::move(plot);
    update();
}

void SeriesPlotView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DrawSeriesPlot(painter, rect(), plot_, DecimalSeparator());
}

}  // namespace teplo
