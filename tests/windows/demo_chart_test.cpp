// The chart of the demonstration page: each new curve is shown and fits the automatic ranges
// together with the anchors, wherever the previous curve lay; the ticks stand at round values
// of those very ranges, labelled with the program's separator; the title tells the time and
// the layer of the curve drawn.

#include "windows/experiment_window/demo_chart.h"

#include "engine/numbers.h"
#include "main_form_fixture.h"

#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QScreen>
#include <QTest>
#include <QValueAxis>

#include <cmath>

using teplo::DemoChart;
using teplo::ValueRange;

namespace {

bool operator==(const ValueRange& a, const ValueRange& b) { return a.min == b.min && a.max == b.max; }

const QColor kCurveColour(0, 128, 64);

// The texts the chart shows: title, axis titles and tick labels.
QStringList ShownTexts(DemoChart& chart)
{
    chart.grab();  // lays the chart out
    QStringList texts;
    for (QGraphicsItem* item : chart.scene()->items())
        if (!item->isVisible())
            continue;
        else if (auto* text = dynamic_cast<QGraphicsTextItem*>(item))
            texts << text->toPlainText();
        else if (auto* simple = dynamic_cast<QGraphicsSimpleTextItem*>(item))
            texts << simple->text();
    return texts;
}

int CurvePixels(DemoChart& chart)
{
    const QImage image = chart.grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == kCurveColour;
    return count;
}

// 1, 2 or 5 times a power of ten.
bool IsRoundStep(double interval)
{
    const double mantissa = interval / std::pow(10.0, std::floor(std::log10(interval)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (std::abs(mantissa - m) < 1e-9)
            return true;
    return false;
}

const QString kGap = QStringLiteral("   ");

}  // namespace

class DemoChartTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { teplo::SetDecimalSeparator(','); }

    void rangesFollowEachNewCurveAndTheAnchors()
    {
        DemoChart chart;
        chart.SetAnchors({0, -1, 10, 3});
        struct Step {
            QList<QPointF> curve;
            ValueRange x, y;
        };
        const Step steps[] = {
            {{{0, 0}, {5, 5}, {10, 0}}, {0, 10}, {-1, 5}},  // above the anchors
            {{{0, -4}, {12, 1}}, {0, 12}, {-4, 3}},         // below them and longer
            {{{0, 1}, {4, 2}, {10, 1}}, {0, 10}, {-1, 3}},  // within them again
            {{}, {0, 10}, {-1, 3}},                         // none
        };
        for (const Step& step : steps) {
            if (step.curve.isEmpty())
                chart.ClearCurve();
            else
                chart.SetCurve(step.curve);
            QCOMPARE(chart.Curve(), step.curve);
            QVERIFY(chart.XRange() == step.x);
            QVERIFY(chart.YRange() == step.y);
        }
    }

    // A layer's points replace the curve in the memory of the last one, more nodes or fewer; a
    // copy taken of the last curve keeps its values.
    void aLayerReplacesTheCurve()
    {
        DemoChart chart;
        chart.SetAnchors({0, 0, 10, 1});
        teplo::Layer layer{0, 0, {0, 5, 10}, {1, 2, 3}};
        chart.SetCurve(layer);
        const QList<QPointF> first = chart.Curve();
        const teplo::Layer layers[] = {
            {0, 1, {0, 5, 10}, {4, -5, 6}}, {0, 2, {0, 4, 8, 12}, {0, 0, 0, 0}}, {0, 3, {0, 10}, {7, 8}}};
        for (const teplo::Layer& next : layers) {
            chart.SetCurve(next);
            QCOMPARE(chart.Curve(), teplo::LayerPoints(next));
            DemoChart fresh;
            fresh.SetAnchors({0, 0, 10, 1});
            fresh.SetCurve(teplo::LayerPoints(next));
            QVERIFY(chart.XRange() == fresh.XRange() && chart.YRange() == fresh.YRange());
        }
        QCOMPARE(first, (QList<QPointF>{{0, 1}, {5, 2}, {10, 3}}));
    }

    // On the screen a tick repaints only where the curve was and is: whether a new curve or a
    // new range moves it, nothing of the old one stays.
    void aMovedCurveLeavesNothingBehindOnTheScreen()
    {
        DemoChart chart;
        chart.resize(500, 300);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        chart.SetAnchors({0, 0, 10, 10});
        const auto screen = [&chart] {
            QCoreApplication::processEvents();
            return chart.screen()->grabWindow(chart.winId()).toImage();
        };
        const auto greenIn = [](const QImage& image, int top, int bottom) {
            int count = 0;
            for (int y = top; y < bottom; ++y)
                for (int x = 0; x < image.width(); ++x)
                    count += image.pixelColor(x, y) == kCurveColour;
            return count;
        };
        chart.SetCurve({{0, 2}, {10, 2}});
        for (int settle = 0; settle < 5; ++settle)  // the chart lays itself out on posted requests
            screen();
        const QRect plot = chart.chart()->plotArea().toRect();
        const int middle = plot.center().y(), quarter = plot.height() / 4;
        chart.SetCurve({{0, 8}, {10, 8}});
        QImage shown = screen();
        QCOMPARE(greenIn(shown, middle, shown.height()), 0);
        QVERIFY(greenIn(shown, 0, middle) > 200);
        chart.Zoom(40);  // 7,84 … 8,16 about the flat curve, which it puts in the middle
        shown = screen();
        QCOMPARE(greenIn(shown, 0, middle - quarter), 0);
        QVERIFY(greenIn(shown, middle - quarter, middle + quarter) > 200);
        chart.SetCurve({{0, 8.14}, {10, 8.14}});  // near the top of the range kept
        shown = screen();
        QCOMPARE(greenIn(shown, middle - quarter, shown.height()), 0);
        QVERIFY(greenIn(shown, 0, middle - quarter) > 200);
    }

    void ticksAreRoundAndLabelledWithTheProgramsSeparator()
    {
        DemoChart chart;
        chart.resize(600, 400);
        chart.show();
        chart.SetCurve({{0, 0.1}, {5, 1.1}, {10, 0.6}});
        QVERIFY(chart.XRange() == (ValueRange{0, 10}));
        QVERIFY(chart.YRange() == (ValueRange{0.1, 1.1}));
        const QStringList texts = ShownTexts(chart);
        for (const char* label : {"0", "2", "4", "6", "8", "10", "0,2", "0,4", "0,6", "0,8", "1,0", "x", "u(x, t)"})
            QVERIFY2(texts.contains(QString::fromUtf8(label)), label);
        QVERIFY(!texts.contains(QStringLiteral("0,1")));  // the range's own odd end carries no tick
        for (const QString& text : texts)
            QVERIFY2(!text.contains(QLatin1Char('.')), qPrintable(text));
        QVERIFY(texts.contains(QStringLiteral("t = 0   слой 0")));
        // The title stands above the plot area, centred, inside the chart.
        chart.ShowTime(0.0123, 123);
        chart.grab();
        const QRectF plot = chart.chart()->plotArea();
        for (QGraphicsItem* item : chart.scene()->items()) {
            auto* title = dynamic_cast<QGraphicsSimpleTextItem*>(item);
            if (!title || title->text() != chart.Title())
                continue;
            const QRectF place = title->sceneBoundingRect();
            QVERIFY(chart.sceneRect().contains(place));
            QVERIFY(place.bottom() <= plot.top());
            QVERIFY(std::abs(place.center().x() - plot.center().x()) < 1);
        }

        // A note after the time is cut where the chart is too narrow for it, never the time, and
        // stays within the chart; whole again when there is room.
        const QString note = QStringLiteral("U не вычисляется: \"abc\" не является допустимым числом.");
        chart.SetTitleNote(note);
        QCOMPARE(chart.Title(), teplo::TimeTitle(0.0123, 123) + QStringLiteral("   ") + note);
        chart.resize(360, 300);
        chart.grab();
        QVERIFY(chart.Title().startsWith(teplo::TimeTitle(0.0123, 123) + QStringLiteral("   U не")));
        QVERIFY(chart.Title().endsWith(QStringLiteral("…")));
        for (QGraphicsItem* item : chart.scene()->items())
            if (auto* title = dynamic_cast<QGraphicsSimpleTextItem*>(item); title && title->text() == chart.Title())
                QVERIFY(chart.sceneRect().contains(title->sceneBoundingRect()));
        chart.resize(600, 400);
        chart.grab();
        QVERIFY(chart.Title().endsWith(note));
        chart.SetTitleNote({});
        QCOMPARE(chart.Title(), teplo::TimeTitle(0.0123, 123));
    }

    // From range to range the ticks stay few and round; a range too narrow for its magnitude
    // to step through falls back to fixed ticks instead of stepping without end.
    void ticksFollowEveryRange()
    {
        DemoChart chart;
        chart.resize(500, 300);
        chart.show();
        const ValueRange ranges[] = {{0, 1},       {0, 1e10},          {0, 1}, {-3.7, 12.2},
                                     {1e-9, 3e-9}, {1e20, 1e20 + 1e5}, {0, 10}};
        for (const ValueRange& range : ranges) {
            chart.SetAnchors({range.min, range.min, range.max, range.max});
            QVERIFY(chart.XRange() == range);
            QVERIFY(chart.YRange() == range);
            chart.grab();
            for (const QValueAxis* axis : {&chart.AxisX(), &chart.AxisY()}) {
                if (range.min == 1e20) {
                    QCOMPARE(axis->tickType(), QValueAxis::TicksFixed);
                    continue;
                }
                QCOMPARE(axis->tickType(), QValueAxis::TicksDynamic);
                QVERIFY(IsRoundStep(axis->tickInterval()));
                const double steps = (range.max - range.min) / axis->tickInterval();
                QVERIFY2(steps >= 1 && steps <= 12, qPrintable(QString::number(steps)));
                const double anchorSteps = axis->tickAnchor() / axis->tickInterval();
                QCOMPARE(anchorSteps, std::round(anchorSteps));
            }
        }
    }

    // Values whose fixed-point labels would be long are labelled in the exponent form, as the
    // pictures of a run label them.
    void largeAndSmallValuesAreLabelledInTheExponentForm()
    {
        DemoChart chart;
        chart.resize(600, 400);
        chart.show();
        const struct {
            ValueRange y;
            const char* label;
        } cases[] = {{{1e20, 2e20}, "1,4E+20"}, {{0, 1e-10}, "4,0E-11"}, {{0, 1e300}, "4,0E+299"}};
        for (const auto& c : cases) {
            chart.SetCurve({{0, c.y.min}, {10, c.y.max}});
            QVERIFY(chart.AxisY().labelFormat().endsWith(QLatin1Char('E')));
            // The axis takes the width of its new labels at the layout after the first.
            chart.grab();
            QCoreApplication::processEvents();
            const QStringList texts = ShownTexts(chart);
            QVERIFY2(texts.contains(QString::fromUtf8(c.label)), qPrintable(texts.join(QLatin1Char(' '))));
            for (const QString& text : texts)
                QVERIFY2(text.size() <= 12 || text.startsWith(QStringLiteral("t = ")), qPrintable(text));
        }
    }

    // A flat curve at 0 zooms to the empty range 0 … 0, which no axis can show: the curve is
    // drawn in the middle of a span.
    void flatCurveAfterZoomIsDrawn()
    {
        DemoChart chart;
        chart.resize(500, 300);
        chart.show();
        chart.SetCurve({{0, 5}, {10, 5}});
        chart.SetCurve({{0, 0}, {5, 0}, {10, 0}});
        chart.Zoom(1);
        QVERIFY(chart.YRange().min < 0 && chart.YRange().max > 0);
        QVERIFY(CurvePixels(chart) > 200);
        chart.Zoom(3);
        QVERIFY(chart.YRange().min < 0 && chart.YRange().max > 0);
        QVERIFY(CurvePixels(chart) > 200);
    }

    void titleTellsTimeAndLayer_data()
    {
        QTest::addColumn<double>("t");
        QTest::addColumn<qint64>("layer");
        QTest::addColumn<QString>("time");
        QTest::newRow("start") << 0.0 << qint64(0) << "0";
        QTest::newRow("six digits") << 37 * (0.1 / 30) << qint64(37) << "0,123333";
        QTest::newRow("small") << 1e-5 << qint64(3) << "1E-5";
        QTest::newRow("whole") << 1234567.89 << qint64(123456789) << "1234570";
    }

    void titleTellsTimeAndLayer()
    {
        QFETCH(double, t);
        QFETCH(qint64, layer);
        QFETCH(QString, time);
        DemoChart chart;
        chart.ShowTime(t, layer);
        QCOMPARE(chart.Title(),
                 QStringLiteral("t = ") + time + kGap + QStringLiteral("слой ") + QString::number(layer));
    }

    // Every tick draws a layer and tells its time; Stop goes back to the initial layer, and a
    // pause keeps the count.
    void titleFollowsTheDemonstration()
    {
        MainFormSession s;
        teplo::TFormLaba* window = s.New();
        s.form.ItemParamProblemClick(s.Item("ItemRaschet"));
        const QString initial = QStringLiteral("t = 0") + kGap + QStringLiteral("слой 0");
        QCOMPARE(window->Chart().Title(), initial);
        s.form.ItemStartClick();
        window->Timer().stop();
        for (int i = 0; i < 7; ++i)
            Tick(window);
        QCOMPARE(window->Chart().Title(), QStringLiteral("t = 0,0233333") + kGap + QStringLiteral("слой 7"));
        s.form.ItemPauseClick();
        s.form.ItemStartClick();
        window->Timer().stop();
        Tick(window);
        QCOMPARE(window->Chart().Title(), QStringLiteral("t = 0,0266667") + kGap + QStringLiteral("слой 8"));
        s.form.ItemStopClick();
        QCOMPARE(window->Chart().Title(), initial);
        s.form.ItemStartClick();
        window->Timer().stop();
        Tick(window);
        QCOMPARE(window->Chart().Title(), QStringLiteral("t = 0,00333333") + kGap + QStringLiteral("слой 1"));
        QVERIFY(s.messages.messages.isEmpty());
    }
};

QTEST_MAIN(DemoChartTest)
#include "demo_chart_test.moc"
