// The main window's keys for the demonstration (F5 Start, F6 Pause, F7 Stop, F8 «Шаг»), the one
// command «Шаг» in the chart's menu too, Start at the threshold of the scheme's weight, and the
// scheme's entries kept in the experiment file.

#include "main_form_fixture.h"

#include "engine/numbers.h"
#include "experiment/experiment.h"
#include "windows/experiment_window/demo_chart.h"
#include "windows/experiment_window/demo_results.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolBar>

using teplo::Box;
using teplo::TFormLaba;

namespace {

void Key(MainFormSession& s, Qt::Key key) { QTest::keyClick(&s.form, key); }

}  // namespace

class MainFormStepTest : public QObject {
    Q_OBJECT

private slots:
    // Entries such as "0,006" are read with a decimal comma, so this has to come before the first
    // test.
    void initTestCase() { teplo::SetDecimalSeparator(','); }

    void theKeysRunTheToolButtonsCommands()
    {
        MainFormSession s;
        TFormLaba* window = s.New();
        QVERIFY(QTest::qWaitForWindowActive(&s.form));
        for (const auto& [button, tip] : {std::pair{"ToolBtnStart", "Выполнить демонстрацию (F5)"},
                                          {"ToolBtnPause", "Приостановить демонстрацию (F6)"},
                                          {"ToolBtnStop", "Остановить демонстрацию (F7)"}})
            QCOMPARE(s.Button(button)->toolTip(), QString::fromUtf8(tip));
        // Also with the tool bar hidden.
        s.Item("ItemToolBar")->trigger();
        // Qt does not fire an action's shortcut through a widget that is hidden. With the bar
        // hidden, the keys below work only if the actions belong to something else that is
        // visible.
        QVERIFY(s.form.findChild<QToolBar*>(QStringLiteral("ToolBar"))->isHidden());
        Key(s, Qt::Key_F5);
        QCOMPARE(window->DemoState, teplo::kDemoRunning);
        QVERIFY(window->Timer().isActive());
        Key(s, Qt::Key_F5);  // Start is disabled while running
        QVERIFY(window->Timer().isActive());
        // From here the keys walk through the states in order: running, paused, stopped. Each key
        // is enabled only by the state the one before it left.
        Key(s, Qt::Key_F6);
        QCOMPARE(window->DemoState, teplo::kDemoPaused);
        QVERIFY(!window->Timer().isActive());
        Key(s, Qt::Key_F7);
        QCOMPARE(window->DemoState, teplo::kDemoStopped);
        QCOMPARE(window->Experiment().t(), 0.0);
        QVERIFY(s.messages.messages.isEmpty());
    }

    // «Шаг» while stopped: Start's steps up to the initial layer, then one layer, paused; while
    // paused: the next layer; never while running.
    void theStepComputesOneLayerAndEndsPaused()
    {
        MainFormSession s;
        TFormLaba* window = s.New();
        QVERIFY(QTest::qWaitForWindowActive(&s.form));
        QVERIFY(s.Item("ItemStep")->isEnabled());
        SetEntries(window, {{Box::Editaa, "0,5"}});  // an edit Start's first step takes
        Key(s, Qt::Key_F8);
        QCOMPARE(window->Experiment().aa(), 0.5);
        QCOMPARE(window->PageControl().currentIndex(), teplo::kPageDemo);
        QCOMPARE(window->DemoState, teplo::kDemoPaused);
        QVERIFY(!window->Timer().isActive());
        QCOMPARE(window->Experiment().t(), window->Experiment().dt());
        QCOMPARE(window->Chart().Title(), teplo::TimeTitle(window->Experiment().t(), 1));
        // Two layers are recorded after one step: the initial one at t = 0 and the computed one at
        // t = dt.
        QCOMPARE(window->Results().History().RecordedCount(), 2u);
        QCOMPARE(s.EnabledOf(kDemoButtons), QStringList({"ToolBtnStart", "ToolBtnStop"}));
        QCOMPARE(s.EnabledOf(kPageItems), QStringList{"ItemRaschet"});
        s.Item("ItemStep")->trigger();
        QCOMPARE(window->LayerNumber(), 2);
        QCOMPARE(window->Experiment().t(), window->Experiment().dt() + window->Experiment().dt());
        // Start goes on from layer 2 without a message. While it runs the item is disabled, so F8
        // must leave the layer number at 2.
        s.form.ItemStartClick();
        QVERIFY(!s.Item("ItemStep")->isEnabled());
        Key(s, Qt::Key_F8);
        QCOMPARE(window->LayerNumber(), 2);
        s.form.ItemStopClick();
        QVERIFY(s.Item("ItemStep")->isEnabled());
        QVERIFY(s.messages.messages.isEmpty());
    }

    void theStepIsRefusedWhereStartIs()
    {
        MainFormSession s;
        TFormLaba* window = s.New();
        // With L = 1 and n = 10 the step h is 0.1, so r = 0.006 / 0.01 = 0.6, above the limit of
        // one half for the explicit scheme.
        SetEntries(window, {{Box::EditL, "1"}, {Box::Editn, "10"}, {Box::Editdeltat, "0,006"}});  // r = 0,6
        s.form.ItemStepClick();
        QCOMPARE(s.messages.Texts(), QStringList{QString::fromStdString(teplo::ConvergenceMessage())});
        QCOMPARE(window->DemoState, teplo::kDemoStopped);
        QCOMPARE(window->Experiment().t(), 0.0);
        // The window was opened on its first page, so the refusal itself brings forward the page
        // with the calculation parameters.
        QCOMPARE(window->PageControl().currentIndex(), teplo::kPageRaschet);
    }

    // The chart's menu holds the main window's one command, which acts on the window whose chart
    // was asked.
    void theChartsMenuStepsItsOwnWindow()
    {
        MainFormSession s;
        TFormLaba* first = s.New();
        TFormLaba* second = s.New();
        // Both menus must hold the very same QAction, not a copy, so that enabling or disabling it
        // once holds for the main menu and every chart.
        QVERIFY(first->Results().Menu().actions().contains(s.Item("ItemStep")));
        QVERIFY(second->Results().Menu().actions().contains(s.Item("ItemStep")));
        s.form.MdiArea().setActiveSubWindow(s.FrameOf(second));
        s.form.ItemParamProblemClick(s.Item("ItemRaschet"));
        s.form.MdiArea().setActiveSubWindow(s.FrameOf(first));
        s.form.ItemParamProblemClick(s.Item("ItemRaschet"));
        // Both windows are on their chart pages by now. The second is made active again so that
        // the menu is asked for on a window that is not active, the case where a command for the
        // active window would step the wrong one.
        s.form.MdiArea().setActiveSubWindow(s.FrameOf(second));
        QCOMPARE(s.form.ActiveExperiment(), second);
        QMenu& menu = first->Results().Menu();
        // Queued before the click is sent, because sending it may not return until the menu
        // closes. The zero timer fires in whichever event loop runs next, and there chooses the
        // item and closes the menu.
        QTimer::singleShot(0, &menu, [&] {
            QAction* step = s.Item("ItemStep");
            menu.setActiveAction(step);
            step->trigger();
            menu.close();
        });
        QWidget* viewport = first->Chart().viewport();
        const QPoint at = viewport->rect().center();
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QCoreApplication::sendEvent(viewport, &click);
        // Processes events until the step has been made or the time limit passes, so the test does
        // not depend on when the menu's choice is handled.
        QTRY_COMPARE(first->LayerNumber(), 1);
        QCOMPARE(second->LayerNumber(), 0);
        QCOMPARE(s.form.ActiveExperiment(), first);
    }

    // At σ = 1 the r that the explicit scheme refuses runs.
    void startTakesTheThresholdOfTheWeight()
    {
        MainFormSession s;
        TFormLaba* window = s.New();
        // The entries are those refused in theStepIsRefusedWhereStartIs, with r = 0.6; only the
        // weight differs. The tick further down shows that a layer is really computed with it.
        SetEntries(window, {{Box::EditL, "1"}, {Box::Editn, "10"}, {Box::Editdeltat, "0,006"}, {Box::Editsigma, "1"}});
        s.form.ItemStartClick();
        QVERIFY(s.messages.messages.isEmpty());
        QCOMPARE(window->DemoState, teplo::kDemoRunning);
        Tick(window);
        QCOMPARE(window->LayerNumber(), 1);
    }

    void theSchemeIsKeptInTheFileOnlyWhereItDiffers()
    {
        QTemporaryDir folder;
        MainFormSession s;
        TFormLaba* window = s.New();
        s.chosen = folder.filePath(QStringLiteral("default.etp"));
        s.form.ItemSaveExperClick();
        QFile plain(s.chosen);
        QVERIFY(plain.open(QIODevice::ReadOnly));
        // The raw bytes are searched, since reading the file back would give the defaults whether
        // the sections were written or not.
        const QByteArray defaults = plain.readAll();
        QVERIFY(!defaults.contains("[Scheme]"));
        QVERIFY(!defaults.contains("[Demo]"));

        SetEntries(window, {{Box::Editsigma, "0,5"}});
        window->EditaaKeyPress(teplo::Sender::None());
        window->Entries().SetChecked(teplo::Check::Unstable, true);
        window->Entries().SetChecked(teplo::Check::StopAtT, true);
        s.chosen = folder.filePath(QStringLiteral("scheme.etp"));
        // The chosen name answers both dialogs, so the load reads the file just saved. The values
        // are then checked in the new window, which shows that they passed through the file.
        s.form.ItemSaveExperClick();
        s.form.ItemLoadExperClick();
        TFormLaba* opened = s.form.ActiveExperiment();
        QVERIFY(opened != window);
        QCOMPARE(opened->Experiment().sigma(), 0.5);
        QVERIFY(opened->Entries().Checked(teplo::Check::Unstable));
        QVERIFY(opened->Entries().Checked(teplo::Check::StopAtT));
        QVERIFY(s.messages.messages.isEmpty());
    }

    void aWeightInTheFileThatIsNoWeightIsRefusedAtOpen_data()
    {
        QTest::addColumn<QByteArray>("sigma");
        QTest::newRow("letters") << QByteArray("abc");
        QTest::newRow("the other separator") << QByteArray("0.5");
        QTest::newRow("past 1") << QByteArray("2");
    }

    // As a weight typed so: the window's message, the box keeping the text, the model the explicit scheme.
    void aWeightInTheFileThatIsNoWeightIsRefusedAtOpen()
    {
        QFETCH(QByteArray, sigma);
        QTemporaryDir folder;
        MainFormSession s;
        s.chosen = folder.filePath(QStringLiteral("scheme.etp"));
        QFile file(s.chosen);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Common]\r\naa=1\r\n[Calculate]\r\nn=10\r\ndt=0,001\r\n[Scheme]\r\nsigma=" + sigma + "\r\n");
        file.close();
        s.form.ItemLoadExperClick();
        TFormLaba* opened = s.form.ActiveExperiment();
        QVERIFY(opened);
        QCOMPARE(s.messages.messages.size(), 1);
        QCOMPARE(s.messages.messages[0].caption, QStringLiteral("Ошибка"));
        QCOMPARE(s.messages.messages[0].text,
                 QStringLiteral("Недопустимое значение веса σ разностной схемы (допустимы значения от 0 до 1).\n"
                                "Исправьте, пожалуйста."));
        QCOMPARE(QByteArray::fromStdString(opened->Entries().Text(Box::Editsigma)), sigma);
        QCOMPARE(opened->Experiment().sigma(), 0.0);
    }
};

QTEST_MAIN(MainFormStepTest)
#include "main_form_step_test.moc"
