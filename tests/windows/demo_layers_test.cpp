// The demonstration's layers through the real widgets: «Слоёв за такт», the rules checked after
// every layer computed (an error, the growth guard of an unstable run allowed, the stop at
// t = T), every layer in the run's history, and the stencil of a node while paused.

#include "form_laba_fixture.h"

#include "engine/numbers.h"
#include "experiment/experiment.h"
#include "form/stability.h"
#include "windows/experiment_window/demo_chart.h"
#include "windows/experiment_window/demo_results.h"
#include "windows/experiment_window/stencil_probe.h"

#include <QCheckBox>
#include <QHelpEvent>
#include <QLineSeries>
#include <QRadioButton>
#include <QTimer>

#include <cmath>

class DemoLayersTest : public QObject, protected FormLabaFixture {
    Q_OBJECT

private slots:
    void initTestCase() { teplo::SetDecimalSeparator(','); }
    void init()
    {
        Start();
        ShowLikeNew();
    }
    void cleanup() { Finish(); }

    void aTickComputesItsLayersAndDrawsTheLast()
    {
        auto* perTick = Combo("ComboLayersPerTick");
        QStringList offered;
        for (int i = 0; i < perTick->count(); ++i)
            offered << perTick->itemText(i);
        QCOMPARE(offered, QStringList({"1", "2", "5", "10", "20", "50", "100", "200", "500", "1000"}));
        QCOMPARE(perTick->currentText(), QStringLiteral("1"));
        perTick->setCurrentIndex(perTick->findText(QStringLiteral("10")));
        Run();
        Tick();
        double t = 0;
        for (int k = 0; k < 10; ++k)
            t += window->Experiment().dt();
        QCOMPARE(window->Experiment().t(), t);
        QCOMPARE(window->LayerNumber(), 10);
        QCOMPARE(window->Chart().Title(), teplo::TimeTitle(t, 10));
        QCOMPARE(window->Chart().Curve().back().y(), window->Experiment().GetCur(50));
        QCOMPARE(window->Results().History().RecordedCount(), 11u);  // layer 0 and every one computed
        QVERIFY(recorder->messages.isEmpty());
    }

    void anErrorInAnyLayerStopsTheTick()
    {
        // μ(t) = ln(0,0105 − t): code 2 from layer 4 on (Δt = 1/300).
        Type(Combo("cmbmu"), QStringLiteral("ln(0,0105-t)"));
        Enter(Combo("cmbmu"));
        Combo("ComboLayersPerTick")->setCurrentIndex(Combo("ComboLayersPerTick")->findText(QStringLiteral("10")));
        Run();
        const TimerAtMessages timerAtMessages(window->Timer());
        Tick();
        QCOMPARE(recorder->Texts(),
                 (QStringList{QStringLiteral("Неверный аргумент функции!"),
                              QStringLiteral("Демонстрация численного метода будет приотановлена.")}));
        QVERIFY(timerAtMessages.alwaysOff);
        QCOMPARE(host->stops, 1);
        QCOMPARE(window->DemoState, teplo::kDemoStopped);
        QCOMPARE(window->Experiment().t(), 0.0);
    }

    // Layer m of T and m, also in the middle of a tick, pauses without a word; Start goes on.
    void theStopAtTPausesAtLayerM()
    {
        QTest::mouseClick(Control<QRadioButton>(*window, "RadioButton2"), Qt::LeftButton);  // T 0,1, m 30
        Control<QCheckBox>(*window, "CheckStopAtT")->setChecked(true);
        window->EditaaKeyPress(teplo::Sender::None());
        Combo("ComboLayersPerTick")->setCurrentIndex(Combo("ComboLayersPerTick")->findText(QStringLiteral("20")));
        Run();
        Tick();
        QCOMPARE(window->LayerNumber(), 20);
        QCOMPARE(window->DemoState, teplo::kDemoRunning);
        Tick();
        QCOMPARE(window->LayerNumber(), 30);
        QCOMPARE(host->pauses, 1);
        QCOMPARE(window->DemoState, teplo::kDemoPaused);
        QVERIFY(!window->Timer().isActive());
        QCOMPARE(window->Chart().Title(), teplo::TimeTitle(window->Experiment().t(), 30));
        QVERIFY(recorder->messages.isEmpty());
        Run(false);
        Tick();
        QCOMPARE(window->LayerNumber(), 50);
        QCOMPARE(host->pauses, 1);
    }

    // r = 0,6 refused by the explicit scheme; allowed, the run goes on until the layer that
    // passes 10⁶ times the initial largest |u|, and pauses there with its message.
    void anUnstableRunAllowedPausesAtTheGrowthGuard()
    {
        Edit("EditL")->setText(QStringLiteral("1"));
        Edit("Editn")->setText(QStringLiteral("10"));
        Edit("Editdeltat")->setText(QStringLiteral("0,006"));
        Control<QCheckBox>(*window, "CheckUnstable")->setChecked(true);
        window->EditaaKeyPress(teplo::Sender::None());
        Combo("ComboLayersPerTick")->setCurrentIndex(Combo("ComboLayersPerTick")->findText(QStringLiteral("1000")));
        Run();
        const double initial = LargestOfCurve();
        const TimerAtMessages timerAtMessages(window->Timer());
        Tick();
        QCOMPARE(recorder->Texts(),
                 QStringList{QString::fromStdString(teplo::GrowthMessage(window->Experiment().GetR()))});
        QCOMPARE(recorder->messages.front().caption, QStringLiteral("предупреждение"));
        QVERIFY(timerAtMessages.alwaysOff);
        QCOMPARE(window->DemoState, teplo::kDemoPaused);
        QVERIFY(window->LayerNumber() < 1000);
        // The layer drawn is the one that grew past the guard; the automatic range follows it.
        QVERIFY(LargestOfCurve() > 1e6 * initial);
        QVERIFY(window->Chart().YRange().max >= LargestOfCurve() || -window->Chart().YRange().min >= LargestOfCurve());
        QCOMPARE(window->Results().History().RecordedCount(), static_cast<std::uint64_t>(window->LayerNumber() + 1));
    }

    // While paused or stopped, resting on a node or clicking it shows its stencil; while
    // running, nothing.
    void theStencilOfANodeWhilePausedOrStopped()
    {
        window->resize(800, 560);
        window->ShowPage(teplo::kPageDemo);
        QVERIFY(window->ResetDemonstration());
        QTest::qWait(0);
        auto* probe = window->Chart().findChild<teplo::StencilProbe*>();
        QVERIFY(probe);
        // Stopped: the initial layer.
        QVERIFY(RestOn(25));
        QVERIFY(probe->Shown().startsWith(QStringLiteral("Узел i = 25, x = 5 — слой 0")));
        Run(false);
        Tick();
        QVERIFY(!RestOn(25));
        QVERIFY(probe->Shown().isEmpty());
        window->DemoState = teplo::kDemoPaused;
        window->Timer().stop();
        QVERIFY(ClickOn(25));
        QVERIFY(probe->Shown().contains(QStringLiteral("u′₂₅ = (u₂₅ + r·(u₂₄ − 2·u₂₅ + u₂₆) + Δt·f) / (1 + b·Δt)")));
        QVERIFY(probe->Shown().contains(QStringLiteral("— слой 1,")));
        // Far from every node: nothing.
        const QPointF far = NodePixel(25) + QPointF(0, 80);
        QVERIFY(!probe->NodeAt(far.toPoint()).has_value());
    }

private:
    // Started as the main window's Start leaves the window: the initial layer, the timer running.
    void Run(bool fromTheStart = true)
    {
        if (fromTheStart)
            QVERIFY(window->ResetDemonstration());
        window->ParamsChanged = false;
        window->DemoState = teplo::kDemoRunning;
        window->Timer().start();
    }

    void Tick() { QMetaObject::invokeMethod(&window->Timer(), "timeout"); }

    double LargestOfCurve() const
    {
        double largest = 0;
        for (const QPointF& p : window->Chart().Curve())
            largest = std::max(largest, std::abs(p.y()));
        return largest;
    }

    QPointF NodePixel(int node) const
    {
        teplo::DemoChart& chart = window->Chart();
        return chart.mapFromScene(chart.PositionOf(chart.Curve()[node]));
    }

    bool RestOn(int node)
    {
        QWidget* viewport = window->Chart().viewport();
        const QPoint at = NodePixel(node).toPoint() + QPoint(2, 1);
        QHelpEvent help(QEvent::ToolTip, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &help);
        return !window->Chart().findChild<teplo::StencilProbe*>()->Shown().isEmpty();
    }

    bool ClickOn(int node)
    {
        QTest::mouseClick(window->Chart().viewport(), Qt::LeftButton, {}, NodePixel(node).toPoint());
        return !window->Chart().findChild<teplo::StencilProbe*>()->Shown().isEmpty();
    }
};

QTEST_MAIN(DemoLayersTest)
#include "demo_layers_test.moc"
