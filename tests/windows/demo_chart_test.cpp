// The chart of the demonstration page: each new curve is shown and fits the automatic ranges
// together with the anchors, wherever the previous curve lay.

#include "windows/experiment_window/demo_chart.h"

#include <QTest>

using teplo::AxisRange;
using teplo::DemoChart;

namespace {

bool operator==(const AxisRange& a, const AxisRange& b) { return a.min == b.min && a.max == b.max; }

}  // namespace

class DemoChartTest : public QObject {
    Q_OBJECT

private slots:
    void rangesFollowEachNewCurveAndTheAnchors()
    {
        DemoChart chart;
        chart.SetAnchors({0, -1, 10, 3});
        struct Step {
            QList<QPointF> curve;
            AxisRange x, y;
        };
        const Step steps[] = {
            {{{0, 0}, {5, 5}, {10, 0}}, {0, 10}, {-1, 5}},     // above the anchors
            {{{0, -4}, {12, 1}}, {0, 12}, {-4, 3}},            // below them and longer
            {{{0, 1}, {4, 2}, {10, 1}}, {0, 10}, {-1, 3}},     // within them again
            {{}, {0, 10}, {-1, 3}},                            // none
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
};

QTEST_MAIN(DemoChartTest)
#include "demo_chart_test.moc"
