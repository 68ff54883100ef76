// A chart's line cut down to its pixel columns (M4) draws what the whole line draws, and the
// hand-drawn wide line covers what a pen of that width covers: on curves of 10⁵ points with
// spikes, steps, noise and gaps, and on a sparse one.

#include "results/column_decimation.h"
#include "results/line_spans.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace teplo {
namespace {

constexpr QSize kImage(640, 360);
const QRect kClip(40, 20, 560, 320);
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

// x over [x0; x0 + 10] into the clip's columns, u over [−0.2; 1.3] into its rows, with the
// fractions of a pixel a chart's plot area has.
PlotPixels Plot(double x0 = 0)
{
    const QRectF plot = QRectF(kClip).adjusted(0.3, 0.6, -0.2, -0.1);
    return {PixelAxis::Spanning(x0, x0 + 10, plot.left(), plot.width()),
            PixelAxis::Spanning(-0.2, 1.3, plot.bottom(), -plot.height()),
            plot.left(),
            plot.right(),
            plot.top(),
            plot.bottom()};
}

struct Curve {
    std::string name;
    QList<QPointF> points;
    PlotPixels plot = Plot();
    bool turns = false;  // x goes back and forth
};

double Smooth(double x) { return 0.3 * std::sin(3.14 * x / 10) + 0.1 * x + 0.1; }

// A uniform value in [−1, 1) from the generator's own bits, the same on every library.
double Noise(std::mt19937& bits) { return bits() / 2147483648.0 - 1; }

QList<QPointF> Sampled(int nodes, auto value)
{
    QList<QPointF> points;
    for (int i = 0; i < nodes; ++i) {
        const double x = 10.0 * i / (nodes - 1);
        points.append({x, value(i, x)});
    }
    return points;
}

std::vector<Curve> Curves()
{
    constexpr int kNodes = 100001;
    std::mt19937 bits(20);
    std::vector<Curve> curves;
    curves.push_back({"spikes", Sampled(kNodes, [](int i, double x) {
                          if (i == 31234)
                              return 1e9;  // far above the plot
                          if (i == 77777)
                              return -1e9;
                          return i % 997 == 0 ? Smooth(x) + (i % 2 == 0 ? 0.6 : -0.5) : Smooth(x);
                      })});
    curves.push_back({"steps", Sampled(kNodes, [](int, double x) {
                          return 0.2 * (static_cast<int>(x * 3.7) % 5) + (x > 6.5 ? 0.05 : 0);
                      })});
    curves.push_back({"noise", Sampled(kNodes, [&](int, double x) { return Smooth(x) + 0.08 * Noise(bits); })});
    curves.push_back({"gaps", Sampled(kNodes, [&](int i, double x) {
                          if (i == 5000 || (i >= 40000 && i < 40300) || i == 90001)
                              return kNan;
                          if (i == 60000)
                              return std::numeric_limits<double>::infinity();
                          if (i == 70000)
                              return 1e307;  // finite, but not in pixels
                          return Smooth(x) + 0.03 * Noise(bits);
                      })});
    curves.push_back({"sparse", Sampled(51, [](int i, double x) { return i == 20 ? 1.25 : Smooth(x) * (i % 3); })});
    // Back and forth across the plot, and beyond it at both sides.
    QList<QPointF> turning;
    for (int i = 0; i < kNodes; ++i) {
        const double s = i * 1e-4;
        turning.append({5 + 5.3 * std::sin(1.7 * s), 0.55 + 0.6 * std::sin(2.9 * s) + 0.02 * Noise(bits)});
    }
    curves.push_back({"turning", turning, Plot(), true});
    // Far from 0, where the columns are a few hundred values of x wide.
    QList<QPointF> far = Sampled(kNodes, [&](int, double x) { return Smooth(x) + 0.05 * Noise(bits); });
    for (QPointF& point : far)
        point.rx() += 1e9;
    curves.push_back({"far from 0", far, Plot(1e9)});
    return curves;
}

// The whole line in pixels, broken where a point is not finite, as the decimation maps it.
PixelLine WholeLine(const QList<QPointF>& points, const PlotPixels& plot)
{
    PixelLine line;
    const auto endPiece = [&line] {
        if (line.points.size() > line.PieceBegin(line.ends.size()))
            line.ends.push_back(line.points.size());
    };
    for (const QPointF& point : points) {
        const QPointF pixel = plot.At(point);
        if (std::isfinite(pixel.x()))
            line.points.append(pixel);
        else
            endPiece();
    }
    endPiece();
    return line;
}

PixelLine Decimated(const Curve& curve, int width)
{
    PixelLine line;
    DecimateLine(curve.points, curve.plot, {LineCellOrigin(width), 1}, line);
    return line;
}

QImage Blank()
{
    QImage image(kImage, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

QImage Spans(const PixelLine& line, int width)
{
    QImage image = Blank();
    std::vector<QRect> rects;
    LineSpans(line, width, kClip, rects);
    QPainter painter(&image);
    for (const QRect& rect : rects)
        painter.fillRect(rect, Qt::black);
    return image;
}

// As a pen strokes it: square caps, bevelled joins, no antialiasing.
QImage Stroked(const PixelLine& line, int width)
{
    QImage image = Blank();
    QPainter painter(&image);
    painter.setClipRect(kClip);
    painter.setPen(QPen(Qt::black, width));
    StrokeLine(painter, line);
    return image;
}

bool Drawn(const QImage& image, int x, int y)
{
    return x >= 0 && y >= 0 && x < image.width() && y < image.height() && image.pixel(x, y) != qRgb(255, 255, 255);
}

// The pixels drawn in a with none drawn in b within one pixel, and how many a draws.
struct Comparison {
    int strays = 0;
    int drawn = 0;
};

Comparison Compare(const QImage& a, const QImage& b)
{
    Comparison c;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (!Drawn(a, x, y))
                continue;
            ++c.drawn;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx)
                    near = Drawn(b, x + dx, y + dy);
            c.strays += !near;
        }
    return c;
}

// Every pixel of each drawn within one pixel of one of the other's, and some drawn.
void ExpectWithinAPixel(const QImage& a, const QImage& b, const std::string& what)
{
    const Comparison ab = Compare(a, b), ba = Compare(b, a);
    EXPECT_GT(ab.drawn, 100) << what;
    EXPECT_EQ(ab.strays, 0) << what << ": of " << ab.drawn;
    EXPECT_EQ(ba.strays, 0) << what << ": of " << ba.drawn;
}

TEST(LineDrawingTest, TheDecimatedLineDrawsTheWholeLinesPixels)
{
    for (const Curve& curve : Curves())
        for (int width : {1, 2, 3}) {
            const std::string what = curve.name + ", " + std::to_string(width) + " pixels wide";
            const PixelLine whole = WholeLine(curve.points, curve.plot);
            const PixelLine cut = Decimated(curve, width);
            // Four points a column at most, the few merged beyond the plot besides, unless the
            // line comes back to a column.
            if (!curve.turns) {
                EXPECT_LE(cut.points.size(),
                          4 * (kClip.width() + 2 * kEdgeColumns + 4) + 4 * qsizetype(cut.ends.size()))
                    << what;
            }
            EXPECT_EQ(cut.ends.size(), whole.ends.size()) << what;
            const QImage drawn = Spans(whole, width);
            EXPECT_GT(Compare(drawn, Blank()).drawn, 1000) << what;
            EXPECT_TRUE(Spans(cut, width) == drawn) << what;
        }
}

// What a pen draws is not always the same pixel for pixel (its joins and caps are its own),
// but within a pixel at the line's edge, whether it strokes the cut line or the whole one,
// and whether the spans or the pen draw it.
TEST(LineDrawingTest, AsAPenDrawsItWithinAPixelAtTheEdge)
{
    for (const Curve& curve : Curves()) {
        const PixelLine line = WholeLine(curve.points, curve.plot);
        const QImage whole = Stroked(line, 2);
        ExpectWithinAPixel(Stroked(Decimated(curve, 2), 2), whole, curve.name + ": the pen, cut");
        ExpectWithinAPixel(Spans(Decimated(curve, 2), 2), whole, curve.name + ": the spans, cut");
        ExpectWithinAPixel(Spans(line, 1), Stroked(line, 1), curve.name + ": one pixel wide");
    }
}

// Where a pen's pixels are plain, the spans are the same: a line w pixels wide is w pixels
// across, and the caps reach w/2 beyond the ends.
TEST(LineDrawingTest, StraightLinesAsWideAsThePen)
{
    const struct {
        QPointF a, b;
    } lines[] = {
        {{60.25, 80.25}, {300.25, 80.25}},  // across
        {{70.5, 40.5}, {70.5, 300.5}},      // down
        {{100.75, 200.0}, {500.0, 200.0}},  // on the pixels' edges
        {{30.0, 100.5}, {620.0, 100.5}},    // beyond the clip at both ends
        {{200.4, 150.6}, {200.4, 150.6}},   // a point
    };
    for (int width : {1, 2, 3, 4})
        for (const auto& line : lines) {
            PixelLine pixels;
            pixels.points = {line.a, line.b};
            pixels.ends = {2};
            QImage pen = Blank();
            {
                QPainter painter(&pen);
                painter.setClipRect(kClip);
                painter.setPen(QPen(Qt::black, width, Qt::SolidLine, Qt::SquareCap));
                painter.drawLine(line.a, line.b);
            }
            const QImage spans = Spans(pixels, width);
            if (line.a == line.b) {
                // A pen draws no point; the spans a square as wide as the line.
                EXPECT_EQ(Compare(spans, Blank()).drawn, width * width);
                continue;
            }
            EXPECT_TRUE(spans == pen) << width << " " << line.a.x() << "," << line.a.y();
        }
}

// Of each run of points in a column its first, lowest, highest and last stay, in their order;
// a point that is not finite breaks the line; far beyond the plot the columns are one.
TEST(LineDrawingTest, WhatTheDecimationKeeps)
{
    const PlotPixels plot{{0, 0, 1}, {0, 0, 1}, 0, 100, 0, 100};
    const struct {
        const char* what;
        QList<QPointF> points;
        QList<QPointF> kept;
        std::vector<qsizetype> ends;
    } cases[] = {
        {"a column apiece", {{0.5, 3}, {1.5, 9}, {2.5, 1}}, {{0.5, 3}, {1.5, 9}, {2.5, 1}}, {3}},
        {"one column",
         {{5.1, 3}, {5.2, 7}, {5.3, 2}, {5.4, 9}, {5.5, 4}, {5.6, 5}},
         {{5.1, 3}, {5.3, 2}, {5.4, 9}, {5.6, 5}},
         {4}},
        {"highest before lowest",
         {{5.1, 3}, {5.2, 9}, {5.3, 1}, {5.4, 4}},
         {{5.1, 3}, {5.2, 9}, {5.3, 1}, {5.4, 4}},
         {4}},
        {"first the lowest, last the highest", {{5.1, 1}, {5.2, 3}, {5.3, 2}, {5.4, 4}}, {{5.1, 1}, {5.4, 4}}, {2}},
        {"a break",
         {{5.1, 3}, {5.2, 7}, {5.3, kNan}, {5.4, 9}, {5.5, 4}},
         {{5.1, 3}, {5.2, 7}, {5.4, 9}, {5.5, 4}},
         {2, 4}},
        {"only breaks", {{1, kNan}, {kNan, 2}}, {}, {}},
        {"merged far beyond the plot, apart within reach of it",
         {{-50, 1},
          {-40, 8},
          {-30, 0},
          {-20, 5},
          {-10, 2},
          {-3.5, 6},
          {-2.5, 1},
          {-1.5, 7},
          {0.5, 3},
          {104.5, 1},
          {150, 9},
          {160, 0},
          {170, 4},
          {180, 2}},
         {{-50, 1},
          {-40, 8},
          {-30, 0},
          {-10, 2},
          {-3.5, 6},
          {-2.5, 1},
          {-1.5, 7},
          {0.5, 3},
          {104.5, 1},
          {150, 9},
          {160, 0},
          {180, 2}},
         {12}},
    };
    for (const auto& c : cases) {
        PixelLine line;
        line.points = {{1, 1}};  // what was there goes
        DecimateLine(c.points, plot, {}, line);
        EXPECT_EQ(line.points, c.kept) << c.what;
        EXPECT_EQ(line.ends, c.ends) << c.what;
    }
}

}  // namespace
}  // namespace teplo
