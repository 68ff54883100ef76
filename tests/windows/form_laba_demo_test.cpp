// The experiment window's chart and demonstration: the zoom and the axes' anchors, the pace,
// the tick, the page reaction, the activation, the closing and the messages of a failed layer.

#include "form_laba_fixture.h"

#include "engine/numbers.h"
#include "experiment/experiment.h"
#include "windows/experiment_window/demo_chart.h"

#include <QApplication>
#include <QSlider>
#include <QTimer>

namespace {

const QString kChangedWarning =
    QString::fromUtf8("Параметры задачи, параметры рассчета или параметры функций были изменены.\nГрафик функции "
                      "обновился!\nРассчет остановлен!");

}  // namespace

class FormLabaDemoTest : public QObject, protected FormLabaFixture {
    Q_OBJECT

private slots:
    void initTestCase() { teplo::SetDecimalSeparator(','); }
    void init() { Start(); }
    void cleanup() { Finish(); }

    // The rows fix a margin of 2% of each limit's own size, not of the span: 5 to 5 becomes 4.9 to
    // 5.1, and -2 to -1 becomes -2.04 to -0.98. The zoom then stretches the result about its
    // middle: 0 to 1.02 has the middle 0.51 and the half-height 0.51, so p = 2 gives 0.51 - 1.02 =
    // -0.51 and 0.51 + 1.02 = 1.53.
    void zoomRange_data()
    {
        QTest::addColumn<double>("mn");
        QTest::addColumn<double>("mx");
        QTest::addColumn<int>("p");
        QTest::addColumn<double>("bottom");
        QTest::addColumn<double>("top");
        QTest::newRow("fit") << 0.0 << 1.0 << 1 << 0.0 << 1.02;
        QTest::newRow("twice") << 0.0 << 1.0 << 2 << -0.51 << 1.53;
        QTest::newRow("flat at zero") << 0.0 << 0.0 << 7 << 0.0 << 0.0;
        QTest::newRow("constant") << 5.0 << 5.0 << 1 << 4.9 << 5.1;
        QTest::newRow("negative") << -2.0 << -1.0 << 1 << -2.04 << -0.98;
    }

    void zoomRange()
    {
        QFETCH(double, mn);
        QFETCH(double, mx);
        QFETCH(int, p);
        QFETCH(double, bottom);
        QFETCH(double, top);
        const teplo::ValueRange range = teplo::ZoomRange(mn, mx, p);
        // QCOMPARE allows doubles a relative error only, so where a limit of 0 is expected the
        // result has to be exactly 0.
        QCOMPARE(range.min, bottom);
        QCOMPARE(range.max, top);
    }

    void axesCountTheAnchorsUntilTheFirstZoom()
    {
        teplo::DemoChart& chart = window->Chart();
        chart.SetAnchors({0, -1, 10, 3});
        chart.SetCurve({{0, 0}, {5, 1}, {10, 0.5}});
        // Before any zoom the limits are those of the anchors as given, without the 2% margin,
        // since the curve lies inside them.
        QCOMPARE(chart.YRange().min, -1.0);
        QCOMPARE(chart.YRange().max, 3.0);
        QCOMPARE(chart.XRange().max, 10.0);
        // The first move of the slider drops the anchors: only the curve's 0 to 1 counts now,
        // which gives the numbers of the row "twice" above.
        Control<QSlider>(*window, "TrackBarZoom")->setValue(2);
        QCOMPARE(chart.YRange().min, -0.51);
        QCOMPARE(chart.YRange().max, 1.53);
        // Manual from now on: a later curve keeps the range, the horizontal axis follows.
        chart.SetCurve({{0, 7}, {12, 8}});
        QCOMPARE(chart.YRange().max, 1.53);
        QCOMPARE(chart.XRange().max, 12.0);
        // Moving the slider again takes the limits from the present curve, 7 to 8, so the axis
        // becomes 6.86 to 8.16.
        Control<QSlider>(*window, "TrackBarZoom")->setValue(1);
        QCOMPARE(chart.YRange().min, 7 - 7 * 0.02);
        QCOMPARE(chart.YRange().max, 8 + 8 * 0.02);
    }

    // A new initial function alone leaves the anchors where they were. Only the step of the length
    // box computes them again, and the constant 2 then gives 1 and 3, one below and one above.
    void anchorsFollowTheLength()
    {
        ShowLikeNew();
        const QList<QPointF> anchors = window->Chart().Anchors();
        Type(Combo("cmbfi"), QStringLiteral("2"));
        Enter(Combo("cmbfi"));
        QCOMPARE(window->Chart().Anchors(), anchors);
        // Enter takes the entry even though nothing was typed, so the length stays 10 while its
        // step still runs.
        Enter(Edit("EditL"));
        QCOMPARE(window->Chart().Anchors(), (QList<QPointF>{{0, 1}, {10, 3}}));
    }

    void paceIntervals()
    {
        auto* pace = Control<QSlider>(*window, "TrackBarScore");
        QCOMPARE(pace->minimum(), 0);
        QCOMPARE(pace->maximum(), 10);
        // The interval is 10 * position + 5 milliseconds, so position 3 gives 35. Beginning with
        // 10 makes the following 0 a real change, for a slider signals only a changed value.
        for (const auto& [position, interval] : {std::pair{10, 105}, {0, 5}, {3, 35}}) {
            pace->setValue(position);
            QCOMPARE(window->Timer().interval(), interval);
        }
    }

    void tickDrawsTheNextLayer()
    {
        ShowLikeNew();
        // ShowLikeNew leaves the flag set, and a tick that finds it set stops the demonstration
        // instead of computing a layer.
        window->ParamsChanged = false;
        int code = 0;
        window->Experiment().InitLayers(code);
        window->DemoState = teplo::kDemoRunning;
        window->Timer().start();
        QTRY_VERIFY(window->Experiment().t() > 0);
        // The wait may let several ticks through. Stopping here keeps the curve and the layer read
        // below at the same moment.
        window->Timer().stop();
        const QList<QPointF> curve = window->Chart().Curve();
        // A length of 10 in steps of 0.2 makes 50 intervals and so 51 points.
        QCOMPARE(curve.size(), 51);
        for (int i = 0; i < curve.size(); ++i) {
            QCOMPARE(curve[i].x(), i * 0.2);
            QCOMPARE(curve[i].y(), window->Experiment().GetCur(i));
        }
        // The default initial function gives 0.1 at x = 0, so 0.6 can only come from the condition
        // at the left end. It holds whichever layer the wait ended on.
        QCOMPARE(curve.front().y(), 0.6);
        QVERIFY(recorder->messages.isEmpty());
    }

    void tickWithPendingChangesStopsAndWarnsOnce()
    {
        ShowLikeNew();
        QVERIFY(window->ParamsChanged);
        window->DemoState = teplo::kDemoRunning;
        // The watcher has to be in place before the timer starts, or the first message could slip
        // past it.
        const TimerAtMessages timerAtMessages(window->Timer());
        window->Timer().start();
        QTRY_COMPARE(recorder->messages.size(), 1);
        // At the interval of 10 ms set at creation this leaves room for several more ticks, so a
        // second warning would show up.
        QTest::qWait(50);
        QCOMPARE(recorder->Texts(), QStringList{kChangedWarning});
        QCOMPARE(recorder->messages.front().caption, QStringLiteral("предупреждение"));
        QCOMPARE(host->stops, 1);
        QVERIFY(timerAtMessages.alwaysOff);
        QVERIFY(!window->Timer().isActive());
        QVERIFY(!window->ParamsChanged);
        QCOMPARE(window->DemoState, teplo::kDemoStopped);
        QCOMPARE(window->Experiment().t(), 0.0);  // no layer was computed
        QCOMPARE(window->Chart().Curve().front().y(), window->Experiment().GetCur(0));
    }

    void evaluationErrorStopsTheDemonstration()
    {
        ShowLikeNew();
        Type(Combo("cmbmu"), QStringLiteral("1/(t-t)"));
        Enter(Combo("cmbmu"));
        QVERIFY(recorder->messages.isEmpty());
        window->ParamsChanged = false;
        int code = 0;
        window->Experiment().InitLayers(code);
        window->DemoState = teplo::kDemoRunning;
        qsizetype shownBeforeStop = -1;
        host->onStop = [&] { shownBeforeStop = recorder->messages.size(); };
        const TimerAtMessages timerAtMessages(window->Timer());
        window->Timer().start();
        QTRY_COMPARE(recorder->messages.size(), 2);
        QTest::qWait(50);
        QCOMPARE(recorder->Texts(),
                 (QStringList{QStringLiteral("Ошибка: деление на ноль!"),
                              QStringLiteral("Демонстрация численного метода будет приотановлена.")}));
        QCOMPARE(recorder->messages[0].caption, QStringLiteral("ошибка:"));
        QCOMPARE(recorder->messages[1].caption, QStringLiteral("ошибка"));
        QCOMPARE(host->stops, 1);
        QCOMPARE(shownBeforeStop, 1);
        QVERIFY(timerAtMessages.alwaysOff);
        QVERIFY(!window->Timer().isActive());
        QCOMPARE(window->DemoState, teplo::kDemoStopped);
        QCOMPARE(window->Chart().Curve().size(), 51);  // the initial layer Stop drew
    }

    // Opening the chart page stops a stopped demonstration again, which redraws it without a word.
    // A paused one is left alone unless something changed, and a change in a paused or running one
    // costs a stop and a warning.
    void pageReaction_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("stops");
        QTest::addColumn<bool>("warned");
        // The cast is needed because a value put into a row must have exactly the type its column
        // was declared with.
        QTest::newRow("stopped") << int(teplo::kDemoStopped) << false << 1 << false;
        QTest::newRow("stopped, changed") << int(teplo::kDemoStopped) << true << 1 << false;
        QTest::newRow("paused") << int(teplo::kDemoPaused) << false << 0 << false;
        QTest::newRow("paused, changed") << int(teplo::kDemoPaused) << true << 1 << true;
        QTest::newRow("running, changed") << int(teplo::kDemoRunning) << true << 1 << true;
    }

    void pageReaction()
    {
        QFETCH(int, state);
        QFETCH(bool, changed);
        QFETCH(int, stops);
        QFETCH(bool, warned);
        ShowLikeNew();
        window->DemoState = static_cast<std::uint8_t>(state);
        window->ParamsChanged = changed;
        // Creation has already reported a page, so the log is emptied to hold the click's report
        // alone.
        host->ticked.clear();
        ClickTab(teplo::kPageDemo);
        QCOMPARE(window->PageControl().currentIndex(), teplo::kPageDemo);
        QCOMPARE(host->stops, stops);
        QCOMPARE(recorder->Texts(), warned ? QStringList{kChangedWarning} : QStringList{});
        QCOMPARE(host->ticked, std::vector<int>{teplo::kPageDemo});
        // Opening the chart page clears the flag in all these cases, whether or not a warning was
        // shown.
        QVERIFY(!window->ParamsChanged);
        window->ParamsChanged = true;
        ClickTab(teplo::kPageFunction);
        QCOMPARE(host->ticked.back(), teplo::kPageFunction);
        QVERIFY(window->ParamsChanged);  // only the chart page takes the changes in
        // The program's own choice of page is no page change.
        window->ShowPage(teplo::kPageDemo);
        QCOMPARE(host->ticked.back(), teplo::kPageFunction);
    }

    // Start is offered unless the demonstration runs, pause only while it runs, and stop unless it
    // is stopped. The bare numbers also hold the states' numbering in place.
    void activationSetsTheButtons_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("start");
        QTest::addColumn<bool>("pause");
        QTest::addColumn<bool>("stop");
        QTest::newRow("running") << 0 << false << true << true;
        QTest::newRow("paused") << 1 << true << false << true;
        QTest::newRow("stopped") << 2 << true << false << false;
    }

    void activationSetsTheButtons()
    {
        QFETCH(int, state);
        QFETCH(bool, start);
        QFETCH(bool, pause);
        QFETCH(bool, stop);
        // Each button begins as the opposite of what is expected, so an activation that leaves one
        // unset fails.
        host->buttons = {!start, !pause, !stop};
        window->DemoState = static_cast<std::uint8_t>(state);
        window->FormActivate();
        QCOMPARE(host->buttons, (std::array<bool, 3>{start, pause, stop}));
    }

    void closingTheLastWindowSwitchesItemsOff()
    {
        ShowLikeNew();
        // The count includes the window being closed: 2 means another one remains and the items
        // stay as they are, 1 means this is the last.
        host->windowCount = 2;
        window->close();
        QVERIFY(host->enabledItems.empty());
        // Closing only hides the window, which the fixture still owns, so the same object can be
        // shown and closed again.
        window->show();
        host->windowCount = 1;
        window->close();
        QCOMPARE(host->enabledItems, std::vector<bool>{false});
    }

    // An empty text stands for no message, and the result must then be false. This covers code 0
    // as well as a code without a text.
    void codeMessages_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0 << QString();
        QTest::newRow("unknown") << 7 << QString();
        QTest::newRow("zero to the zero") << 4 << QStringLiteral("Ошибка: 0 в степени 0!");
    }

    void codeMessages()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(window->ShowMessageWrongFuncWhenStart(code), !text.isEmpty());
        QCOMPARE(recorder->Texts(), text.isEmpty() ? QStringList{} : QStringList{text});
        if (!text.isEmpty())
            QCOMPARE(recorder->messages.front().caption, QStringLiteral("ошибка:"));
    }
};

// The macro makes the application object before the tests run. The moc file is included below
// because the class is declared in a source file.
QTEST_MAIN(FormLabaDemoTest)
#include "form_laba_demo_test.moc"
