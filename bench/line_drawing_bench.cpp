// The current curve of the demonstration chart, a smooth curve with noise of n points, drawn
// into a plot 1251 × 725 pixels wide: by a pen 2 pixels wide along every point ("pen", as a
// painter strokes a line), by the same pen along the line cut down to the pixel columns
// ("pencut"), and by hand ("spans": cut down, then filled column by column, as the chart
// draws it); "cut" is the cutting down alone. Prints the times of one over another.
//   QT_QPA_PLATFORM=offscreen build-bench/bench/line_drawing_bench

#include "results/column_decimation.h"
#include "results/line_spans.h"

#include "ratio_reporter.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <random>
#include <string>

namespace teplo::bench {
namespace {

const QRect kPlot(40, 20, 1251, 725);
constexpr int kWidth = 2;

PlotPixels Plot()
{
    return {PixelAxis::Spanning(0, 10, kPlot.left(), kPlot.width()),
            PixelAxis::Spanning(0, 1.3, kPlot.bottom() + 1, -kPlot.height()),
            double(kPlot.left()),
            double(kPlot.right() + 1),
            double(kPlot.top()),
            double(kPlot.bottom() + 1)};
}

QList<QPointF> Curve(int nodes)
{
    std::mt19937 bits(1);
    QList<QPointF> points;
    for (int i = 0; i < nodes; ++i) {
        const double x = 10.0 * i / (nodes - 1);
        points.append({x, 0.3 * std::sin(3.14 * x / 10) + 0.1 * x + 0.1 + 0.01 * (bits() / 4294967296.0)});
    }
    return points;
}

enum class Road { kPen, kPenCut, kCut, kSpans };

void Draw(benchmark::State& state, int nodes, Road road)
{
    const QList<QPointF> points = Curve(nodes);
    PixelLine whole;
    for (const QPointF& p : points)
        whole.points.append(Plot().At(p));
    whole.ends = {whole.points.size()};
    QImage image(1400, 800, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(QColor(0, 128, 64), kWidth));
    painter.setBrush(QColor(0, 128, 64));
    PixelLine cut;
    std::vector<QRect> spans;
    for (auto _ : state) {
        switch (road) {
        case Road::kPen: StrokeLine(painter, whole); break;
        case Road::kPenCut:
            DecimateLine(points, Plot(), {0, 1}, cut);
            StrokeLine(painter, cut);
            break;
        case Road::kCut: DecimateLine(points, Plot(), {LineCellOrigin(kWidth), 1}, cut); break;
        case Road::kSpans:
            DecimateLine(points, Plot(), {LineCellOrigin(kWidth), 1}, cut);
            LineSpans(cut, kWidth, kPlot, spans);
            painter.setPen(Qt::NoPen);
            painter.drawRects(spans.data(), static_cast<int>(spans.size()));
            break;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * nodes);
}

void Register()
{
    const std::pair<const char*, Road> roads[] = {
        {"pen", Road::kPen}, {"pencut", Road::kPenCut}, {"cut", Road::kCut}, {"spans", Road::kSpans}};
    for (const int nodes : {51, 2001, 20001, 100001, 1000001})
        for (const auto& [name, road] : roads) {
            if (road == Road::kPen && nodes > 100001)
                continue;  // seconds a drawing
            benchmark::RegisterBenchmark(("Line/" + std::string(name) + "/" + std::to_string(nodes)).c_str(), Draw,
                                         nodes, road)
                ->Unit(benchmark::kMicrosecond);
        }
}

}  // namespace
}  // namespace teplo::bench

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    teplo::bench::Register();
    return teplo::bench::RunAndPrintRatios(argc, argv, {{"spans", "pen"}, {"pencut", "pen"}, {"spans", "pencut"}});
}
