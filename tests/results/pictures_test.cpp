/*
 * Draws run maps and layer plots from made-up fields and checks what comes out: colours are probed
 * in the rendered image, texts are searched for in the saved SVG. RunMapImage gives a picture in
 * memory, while SaveRunMap and SaveLayerPlot write a file that is read back from a temporary
 * folder. HistoryOf and Layers supply the data; MapProbe and Warmth turn a picture into a number
 * to compare. Probe positions and searched strings depend on the layout and wording of the
 * pictures, so a change to either has to be carried over here.
 */
#include "results/colour_scale.h"
#include "results/layer_plot.h"
#include "results/output_file.h"
#include "results/run_map.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <cmath>
#include <functional>

namespace teplo {
namespace {

// A run over x in [0; 10] and t in [0; 1] whose u is the given field.
RunHistory HistoryOf(const std::function<double(double, double)>& u)
{
    RunHistory history;
    // 101 layers of 51 nodes: layer k is at t = k * 0.01 with k as its number, node i at x = i *
    // 0.2, so both ends of each range are included.
    for (int k = 0; k <= 100; ++k) {
        Layer layer{k * 0.01, k, {}, {}};
        for (int i = 0; i <= 50; ++i) {
            layer.x.push_back(i * 0.2);
            layer.u.push_back(u(i * 0.2, k * 0.01));
        }
        history.Record(layer);
    }
    return history;
}

// Reddish where u is high, bluish where it is low.
double Warmth(QRgb colour) { return qRed(colour) - qBlue(colour); }

// Samples the map's plot: well inside it, a quarter of the way from each side.
struct MapProbe {
    // Shares from 0 to 1 map onto a band inside the plot: at 640 by 480, across runs from about
    // column 160 to 416 and down from about row 144 to 384. Wider margins could push a probe off
    // the plot.
    QImage image;
    QRgb At(double across, double down) const
    {
        // The plot takes the picture less its axes and scale; its middle half lies within these shares.
        return image.pixel(static_cast<int>(image.width() * (0.25 + 0.4 * across)),
                           static_cast<int>(image.height() * (0.3 + 0.5 * down)));
    }
};

// A field of one variable shows which way that variable runs: with u = x the left is bluish, the
// right reddish, and two probes in one column match exactly. The field u = t does the same for
// rows, so swapped or flipped axes fail here.
TEST(RunMapTest, XRunsAcrossAndTimeDownwards)
{
    const MapProbe byX{RunMapImage(HistoryOf([](double x, double) { return x; }), QSize(640, 480), ',')};
    EXPECT_LT(Warmth(byX.At(0, 0.5)), 0);
    EXPECT_GT(Warmth(byX.At(1, 0.5)), 0);
    EXPECT_EQ(byX.At(0, 0), byX.At(0, 1)) << "u = x does not change downwards";

    const MapProbe byT{RunMapImage(HistoryOf([](double, double t) { return t; }), QSize(640, 480), ',')};
    EXPECT_LT(Warmth(byT.At(0.5, 0)), 0);
    EXPECT_GT(Warmth(byT.At(0.5, 1)), 0);
    EXPECT_EQ(byT.At(0, 0.5), byT.At(1, 0.5)) << "u = t does not change across";
}

TEST(RunMapTest, TheColourScaleRunsFromBlueToRed)
{
    EXPECT_LT(Warmth(HeatColour(0).rgb()), -90);
    EXPECT_GT(Warmth(HeatColour(1).rgb()), 90);
    // Shares below 0 and NaN both take the colour of 0, so a value with no place on the scale
    // still gets a colour.
    EXPECT_EQ(HeatColour(-5), HeatColour(0));
    EXPECT_EQ(HeatColour(NAN), HeatColour(0));
}

TEST(RunMapTest, AnEmptyHistoryAndABrokenLayerStillDraw)
{
    RunHistory history;
    const QImage empty = RunMapImage(history, QSize(400, 300), ',');
    EXPECT_EQ(empty.size(), QSize(400, 300));
    // One finite value, 1, is left in a history of a single layer. The last argument multiplies
    // the size in pixels: 400 by 300 at 2 gives 800 by 600.
    history.Record(Layer{0, 0, {0, 1, 2}, {NAN, INFINITY, 1}});
    EXPECT_EQ(RunMapImage(history, QSize(400, 300), ',', 2).size(), QSize(800, 600));
}

std::vector<Layer> Layers(int count)
{
    std::vector<Layer> layers;
    for (int k = 0; k < count; ++k) {
        // Times are 0.5 apart, so 25 layers end at t = 12 and three give 0, 0.5 and 1, the values
        // looked for in the legends.
        Layer layer{k * 0.5, k * 10, {}, {}};
        for (int i = 0; i <= 20; ++i) {
            layer.x.push_back(i * 0.5);
            layer.u.push_back(std::sin(i * 0.3) * std::exp(-k * 0.1));
        }
        layers.push_back(layer);
    }
    return layers;
}

QString ReadText(const QString& path)
{
    QFile file(path);
    // A failed open is recorded but does not stop the test: the text comes back empty, and checks
    // that something is absent would then pass.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

// The initial layer alone spans no time: the map waits for the first step, its time axis
// beginning at the layer.
TEST(RunMapTest, ASingleLayerDrawsANoteAndNoTimeBeforeIt)
{
    RunHistory history;
    history.Record(Layer{0, 0, {0, 5, 10}, {0.1, 0.9, 0.6}});
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("single.svg"));
    SaveRunMap(path, history, QSize(640, 480), ',');
    const QString svg = ReadText(path);
    // The angle brackets pin the edges of an SVG text, so 0,0 is not found inside a longer label,
    // and >- matches a text that starts with a minus, such as a negative time.
    EXPECT_TRUE(svg.contains(QStringLiteral(">Карта появится с первым шагом<")));
    EXPECT_FALSE(svg.contains(QStringLiteral("<image")));
    EXPECT_TRUE(svg.contains(QStringLiteral(">0,0<")));
    EXPECT_FALSE(svg.contains(QStringLiteral(">-")));

    history.Record(Layer{0.5, 1, {0, 5, 10}, {0.2, 0.8, 0.6}});
    SaveRunMap(path, history, QSize(640, 480), ',');
    const QString two = ReadText(path);
    EXPECT_TRUE(two.contains(QStringLiteral("<image")));
    EXPECT_FALSE(two.contains(QStringLiteral("Карта появится")));
}

// Values of which none is finite leave nothing to colour by, and the picture says so; values
// finite but further apart than the doubles reach are coloured over their whole range.
TEST(RunMapTest, ARangeThatIsNotFiniteIsSaidAndOneBeyondTheDoublesIsColoured)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("map.svg"));
    RunHistory infinite;
    for (int k = 0; k < 3; ++k)
        infinite.Record(Layer{k * 0.5, k, {0, 5, 10}, {INFINITY, NAN, -INFINITY}});
    SaveRunMap(path, infinite, QSize(640, 480), ',');
    const QString svg = ReadText(path);
    EXPECT_TRUE(svg.contains(QStringLiteral(">Значения не конечны: карту не раскрасить<")));
    EXPECT_FALSE(svg.contains(QStringLiteral("<image")));

    // u runs from -1.7e308 at x = 0 to 1.7e308 at x = 10; the difference, 3.4e308, overflows a
    // double, so a plain max - min could not scale the colours.
    const RunHistory beyond = HistoryOf([](double x, double) { return (x / 5 - 1) * 1.7e308; });
    const MapProbe wide{RunMapImage(beyond, QSize(640, 480), ',')};
    EXPECT_LT(Warmth(wide.At(0, 0.5)), 0);
    EXPECT_GT(Warmth(wide.At(1, 0.5)), 0);
}

TEST(LayerPlotTest, SvgHoldsTheAxisTitlesAndALegendOfTWithTheSeparator)
{
    QTemporaryDir folder;
    const QString comma = folder.filePath(QStringLiteral("comma.svg"));
    SaveLayerPlot(comma, Layers(3), QSize(640, 400), ',');
    EXPECT_TRUE(QSvgRenderer(comma).isValid());
    const QString svg = ReadText(comma);
    for (const char* text : {"u(x, t)", ">x<", "t = 0<", "t = 0,5<", "t = 1<"})
        EXPECT_TRUE(svg.contains(QString::fromUtf8(text))) << text;
    // This word belongs to the note on thinned layers, which three layers do not need.
    EXPECT_FALSE(svg.contains(QStringLiteral("из")));

    const QString point = folder.filePath(QStringLiteral("point.SVG"));
    SaveLayerPlot(point, Layers(3), QSize(640, 400), '.');
    EXPECT_TRUE(ReadText(point).contains(QStringLiteral("t = 0.5<")));
}

TEST(LayerPlotTest, ManyLayersAreDrawnAsTwelveWithTheFirstAndTheLast)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("many.svg"));
    SaveLayerPlot(path, Layers(25), QSize(640, 400), ',');
    const QString svg = ReadText(path);
    EXPECT_TRUE(svg.contains(QStringLiteral("12 из 25 слоёв")));
    EXPECT_TRUE(svg.contains(QStringLiteral("t = 0<")));
    EXPECT_TRUE(svg.contains(QStringLiteral("t = 12<")));
    // One legend entry per curve drawn, so the count shows that 12 of the 25 remain.
    EXPECT_EQ(svg.count(QStringLiteral("t = ")), 12);
}

TEST(LayerPlotTest, PngAtTheSizeAskedAndCurvesInTheirColours)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("plot.png"));
    SaveLayerPlot(path, Layers(2), QSize(500, 300), ',', 2);
    const QImage image(path);
    ASSERT_EQ(image.size(), QSize(1000, 600));
    // Blended pixels at a curve's edge do not count: at least one pixel must have exactly this
    // colour.
    bool green = false;  // the first curve takes the window's colour
    for (int y = 0; y < image.height() && !green; ++y)
        for (int x = 0; x < image.width() && !green; ++x)
            green = image.pixel(x, y) == qRgb(0, 128, 64);
    EXPECT_TRUE(green);
}

TEST(PictureFileTest, AWrongTypeOrAMissingFolderIsAnError)
{
    QTemporaryDir folder;
    EXPECT_THROW(SaveLayerPlot(folder.filePath(QStringLiteral("plot.jpg")), Layers(1), QSize(100, 100), ','),
                 ResultWriteError);
    try {
        SaveRunMap(folder.filePath(QStringLiteral("нет/map.png")), RunHistory(), QSize(100, 100), ',');
        // Reached if the call returns normally; an exception of another type passes the handler
        // and fails the test too.
        ADD_FAILURE() << "no error";
    } catch (const ResultWriteError& e) {
        EXPECT_NE(std::string(e.what()).find("нет такой папки"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("plot.jpg"))));
}

}  // namespace
}  // namespace teplo
