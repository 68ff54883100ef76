// The demonstration commands of the main window: Start, Pause and Stop on the experiment
// windows, and the buttons each window's state sets.

#include "main_form_fixture.h"

#include "engine/numbers.h"
#include "experiment/experiment.h"
#include "windows/experiment_window/demo_chart.h"

#include <QTabWidget>

using teplo::Box;
using teplo::TFormLaba;

namespace {

// Gives the object names of the enabled pages in tab order, so comparing the result with a list
// checks the order of the pages as well as which are open. isEnabled() is also false for a page
// whose parent is disabled, so a disabled tab control would give an empty list.
QStringList EnabledTabSheets(TFormLaba* window)
{
    QStringList enabled;
    for (int i = 0; i < window->PageControl().count(); ++i)
        if (window->PageControl().widget(i)->isEnabled())
            enabled << window->PageControl().widget(i)->objectName();
    return enabled;
}

// Kept in tab order, because EnabledTabSheets returns the names in that order and QCOMPARE on
// string lists is sensitive to it.
const QStringList kAllTabSheets = {"TabSheetParamProblem", "TabSheetParamFunction", "TabSheetParamRaschet",
                                   "TabSheetRaschet"};

// The demonstration of the active window, shown on the chart page, running.
void StartOnChartPage(MainFormSession& session)
{
    // The handler shows the page that belongs to the item passed to it. Both calls act on the
    // active window, so with several windows open this must be called while the intended one is
    // active.
    session.form.ItemParamProblemClick(session.Item("ItemRaschet"));
    session.form.ItemStartClick();
}

}  // namespace

// Each test that drives a window builds its own MainFormSession, so windows, numbers and recorded
// messages do not pass from one test to the next. The timer's ticks are mostly sent by hand with
// Tick, which keeps the time reached exact instead of dependent on the machine's speed.
class MainFormDemoTest : public QObject {
    Q_OBJECT

private slots:
    // The tests type numbers with a decimal comma, such as "0,125", so the separator has to be set
    // before the first of them runs.
    void initTestCase() { teplo::SetDecimalSeparator(','); }

    void startRefusesAConvergenceCoefficientOfOneHalf_data()
    {
        QTest::addColumn<QString>("dt");
        QTest::addColumn<bool>("starts");
        // With L = 1 and n = 2 the step h is 0.5 and h squared is 0.25, so dt = 0.125 gives r =
        // 0.125 / 0.25 = 0.5 and dt = 0.124 gives 0.496. The pair shows that the limit itself is
        // already refused.
        QTest::newRow("r = 0.5") << "0,125" << false;
        QTest::newRow("r = 0.496") << "0,124" << true;
    }

    void startRefusesAConvergenceCoefficientOfOneHalf()
    {
        QFETCH(QString, dt);
        QFETCH(bool, starts);
        MainFormSession s;
        TFormLaba* window = s.New();
        SetEntries(window, {{Box::EditL, "1"}, {Box::Editn, "2"}, {Box::Editdeltat, dt.toUtf8().constData()}});
        // Has the window take in the typed entries before Start. The messages are cleared after
        // it, so whatever is found later was shown by Start.
        window->EditaaKeyPress(teplo::Sender::None());  // h = 0.5
        s.messages.Clear();
        s.form.ItemStartClick();
        QCOMPARE(window->Timer().isActive(), starts);
        QCOMPARE(window->DemoState, starts ? teplo::kDemoRunning : teplo::kDemoStopped);
        QCOMPARE(s.messages.Texts().contains(QString::fromStdString(teplo::ConvergenceMessage())), !starts);
        // A refused Start must leave the button usable, so that the user can correct the entries
        // and try again; an accepted one disables it.
        QCOMPARE(s.Button("ToolBtnStart")->isEnabled(), !starts);
    }

    void startRunsAndLocksTheParameterPages()
    {
        MainFormSession s;
        TFormLaba* window = s.New();
        StartOnChartPage(s);
        QVERIFY(window->Timer().isActive());
        QCOMPARE(window->DemoState, teplo::kDemoRunning);
        QCOMPARE(s.EnabledOf(kDemoButtons), QStringList({"ToolBtnPause", "ToolBtnStop"}));
        QCOMPARE(s.EnabledOf(kPageItems), QStringList{"ItemRaschet"});
        QCOMPARE(EnabledTabSheets(window), QStringList{"TabSheetRaschet"});
        // Sends the timeout directly. No event loop runs between the checks here, so the real
        // timer cannot add a tick and t is exactly one dt.
        Tick(window);
        QCOMPARE(window->Experiment().t(), window->Experiment().dt());
        QVERIFY(s.messages.messages.isEmpty());
    }

    // Start from whatever page brings the chart forward and runs there; the entries it
    // validates are no changes for the ticks to report.
    void startFromAnyPageRunsOnTheChartPage_data()
    {
        QTest::addColumn<int>("page");
        QTest::newRow("Параметры задачи") << teplo::kPageProblem;
        QTest::newRow("Параметры функций") << teplo::kPageFunction;
        QTest::newRow("Параметры расчета") << teplo::kPageRaschet;
        QTest::newRow("Расчет") << teplo::kPageDemo;
    }

    void startFromAnyPageRunsOnTheChartPage()
    {
        QFETCH(int, page);
        MainFormSession s;
        TFormLaba* window = s.New();
        // The page constant is used as an index into kPageItems, so the order of that list has to
        // match the values of the page constants.
        s.form.ItemParamProblemClick(s.Item(std::data(kPageItems)[page]));
        SetEntries(window, {{Box::Editaa, "0,5"}});  // an edit after New
        QVERIFY(window->ParamsChanged);
        s.Item("ToolBtnStart")->trigger();
        QCOMPARE(window->PageControl().currentIndex(), teplo::kPageDemo);
        QVERIFY(s.Item("ItemRaschet")->isChecked());
        QVERIFY(!window->ParamsChanged);
        QCOMPARE(window->Experiment().aa(), 0.5);
        QVERIFY(window->Timer().isActive());
        for (int i = 1; i <= 2; ++i) {
            Tick(window);
            QCOMPARE(window->Experiment().t(), i * window->Experiment().dt());
        }
        QVERIFY(s.messages.messages.isEmpty());
        QCOMPARE(window->DemoState, teplo::kDemoRunning);
    }

    // A change that meets a paused demonstration is still reported, once, by the Start that
    // goes on, which then runs from the initial layer.
    void startAfterAChangeWhilePausedWarnsAndRunsAnew()
    {
        MainFormSession s;
        TFormLaba* window = s.New();
        StartOnChartPage(s);
        Tick(window);
        s.form.ItemPauseClick();
        // Only the flag is raised and the entries stay as they were, so the warning and the
        // restart follow from the flag alone.
        window->ParamsChanged = true;
        s.form.ItemStartClick();
        QCOMPARE(s.messages.Texts(), QStringList{QString::fromUtf8("Параметры задачи, параметры рассчета или "
                                                                   "параметры функций были изменены.\nГрафик "
                                                                   "функции обновился!\nРассчет остановлен!")});
        QVERIFY(window->Timer().isActive());
        QCOMPARE(window->Experiment().t(), 0.0);
        Tick(window);
        QCOMPARE(window->Experiment().t(), window->Experiment().dt());
        // Still one message after a tick, so the Start that reported the change also cleared the
        // flag; otherwise the tick would have had it to report again.
        QCOMPARE(s.messages.messages.size(), 1);
    }

    void pauseThenStartContinuesFromTheLayerReached()
    {
        MainFormSession s;
        TFormLaba* window = s.New();
        StartOnChartPage(s);
        for (int i = 0; i < 3; ++i)
            Tick(window);
        s.form.ItemPauseClick();
        QVERIFY(!window->Timer().isActive());
        QCOMPARE(window->DemoState, teplo::kDemoPaused);
        QCOMPARE(s.EnabledOf(kDemoButtons), QStringList({"ToolBtnStart", "ToolBtnStop"}));
        QCOMPARE(s.EnabledOf(kPageItems), QStringList{"ItemRaschet"});
        // Time and curve are read before Start, to be compared right after it and before the next
        // tick. That catches a Start that redraws the initial layer on leaving a pause. The check
        // that t is above zero keeps the comparison from passing trivially.
        const double reached = window->Experiment().t();
        const QList<QPointF> curve = window->Chart().Curve();
        QVERIFY(reached > 0);

        s.form.ItemStartClick();
        QVERIFY(window->Timer().isActive());
        QCOMPARE(window->Experiment().t(), reached);
        QCOMPARE(window->Chart().Curve(), curve);
        Tick(window);
        QCOMPARE(window->Experiment().t(), reached + window->Experiment().dt());
        QVERIFY(s.messages.messages.isEmpty());
    }

    void stopWhilePausedDrawsTheInitialLayerAgain()
    {
        MainFormSession s;
        TFormLaba* window = s.New();
        StartOnChartPage(s);
        // Start has drawn the initial layer and no tick has come yet, so this is the curve that
        // Stop has to bring back. The check after three ticks makes sure that the curve really
        // moved away from it.
        const QList<QPointF> initial = window->Chart().Curve();
        for (int i = 0; i < 3; ++i)
            Tick(window);
        QVERIFY(window->Chart().Curve() != initial);
        s.form.ItemPauseClick();
        s.form.ItemStopClick();
        QCOMPARE(window->Chart().Curve(), initial);
        QCOMPARE(window->Experiment().t(), 0.0);
        QCOMPARE(window->DemoState, teplo::kDemoStopped);
        QCOMPARE(s.EnabledOf(kDemoButtons), QStringList{"ToolBtnStart"});
        QCOMPARE(s.EnabledOf(kPageItems).size(), 4);
        QCOMPARE(EnabledTabSheets(window), kAllTabSheets);
        // Stop opens the other pages again but does not leave the chart page.
        QVERIFY(s.Item("ItemRaschet")->isChecked());
    }

    void stopOfAnotherWindowLeavesTheActiveOnesButtons()
    {
        MainFormSession s;
        TFormLaba* first = s.New();
        StartOnChartPage(s);
        TFormLaba* second = s.New();
        StartOnChartPage(s);
        // The Stop command would act on the active window, which is the second, so StopDemo is
        // called with the first one named. The buttons must go on showing the running state of the
        // second.
        s.form.StopDemo(*first);
        QCOMPARE(first->DemoState, teplo::kDemoStopped);
        QVERIFY(!first->Timer().isActive());
        QVERIFY(second->Timer().isActive());
        QCOMPARE(s.EnabledOf(kDemoButtons), QStringList({"ToolBtnPause", "ToolBtnStop"}));
    }

    void activationShowsTheStateOfTheWindowActivated()
    {
        MainFormSession s;
        TFormLaba* stopped = s.New();
        TFormLaba* running = s.New();
        StartOnChartPage(s);
        // No command is given between the two activations, so the buttons can change only because
        // another window became active.
        s.form.MdiArea().setActiveSubWindow(s.FrameOf(stopped));
        QCOMPARE(s.EnabledOf(kDemoButtons), QStringList{"ToolBtnStart"});
        QCOMPARE(s.EnabledOf(kPageItems).size(), 4);
        s.form.MdiArea().setActiveSubWindow(s.FrameOf(running));
        QCOMPARE(s.EnabledOf(kDemoButtons), QStringList({"ToolBtnPause", "ToolBtnStop"}));
        QCOMPARE(s.EnabledOf(kPageItems), QStringList{"ItemRaschet"});
    }
};

// The moc output is included after this line because the class with Q_OBJECT is defined in a
// source file and not in a header.
QTEST_MAIN(MainFormDemoTest)
#include "main_form_demo_test.moc"
