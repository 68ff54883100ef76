#include "main_form_fixture.h"

#include "engine/numbers.h"
#include "experiment/experiment.h"
#include "form/ini_document.h"
#include "windows/dialogs/about_form.h"
#include "windows/experiment_window/demo_chart.h"
#include "windows/help/help_viewer.h"
#include "windows/help/statement_panel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <new>

using teplo::Box;
using teplo::End;
using teplo::TFormLaba;
using teplo::TMainForm;

namespace {

// The user's choice of a kind at one end.
void ChooseKind(TFormLaba* window, End end, int kind)
{
    // Setting the kind is followed by the handler of that end's combo box, so the window reacts as
    // it would to a choice made by hand.
    window->Entries().SetKind(end, kind);
    if (end == End::Left)
        window->ComboBoxLeftChange();
    else
        window->ComboBoxRightChange();
}

// A main window whose first attempt to make an experiment window fails for want of memory.
class FailingOnceMainForm final : public TMainForm {
protected:
    // The flag is set before the throw, so the second call goes on to the real creation and the
    // same form can show that it recovered.
    TFormLaba* CreateExperimentWindow() override
    {
        if (!failed_) {
            failed_ = true;
            throw std::bad_alloc();
        }
        return TMainForm::CreateExperimentWindow();
    }

private:
    bool failed_ = false;
};

}  // namespace

class MainFormTest : public QObject {
    Q_OBJECT

private slots:
    // Saved and typed values such as "0,6" and "2,5" are written with a decimal comma, so the
    // separator is set before the tests.
    void initTestCase() { teplo::SetDecimalSeparator(','); }

    void startsWithToolBarShownPanelHiddenAndNoExperimentItems()
    {
        MainFormSession s;
        QVERIFY(s.form.findChild<QToolBar*>(QStringLiteral("ToolBar"))->isVisible());
        QVERIFY(s.Item("ItemToolBar")->isChecked());
        QVERIFY(s.form.PanelPostProblem().isHidden());
        QVERIFY(!s.Item("ItemPostProblem")->isChecked());
        QVERIFY(!s.Item("ItemPostProblem")->isVisible());
        QVERIFY(s.Item("ItemParamProblem")->isChecked());
        QCOMPARE(s.EnabledOf(kExperimentItems), QStringList());
        const auto always = {"ItemNew",           "ItemLoadExper", "ItemExit",        "ItemToolBar",
                             "ItemCascade",       "ItemHoriz",     "ItemVert",        "ItemHelpProgram",
                             "ItemHelpProblem",   "ItemAbout",     "ToolBtnNewExper", "ToolBtnLoadExper",
                             "ToolBtnHelpProblem"};
        QCOMPARE(s.EnabledOf(always).size(), static_cast<qsizetype>(always.size()));
        QVERIFY(s.form.isMaximized());
        QCOMPARE(s.form.windowTitle(), QStringLiteral("Численное решение уравнения теплопроводности"));
        QVERIFY(s.messages.messages.isEmpty());
    }

    void menuAndToolBarShareOneCommand()
    {
        MainFormSession s;
        const std::pair<const char*, const char*> shared[] = {{"ToolBtnNewExper", "ItemNew"},
                                                              {"ToolBtnLoadExper", "ItemLoadExper"},
                                                              {"ToolBtnSaveExper", "ItemSaveExper"},
                                                              {"ToolBtnHelpProblem", "ItemHelpProblem"}};
        // The button's default action is compared by pointer. With one action behind both, the
        // enabled state and the command cannot differ between menu and tool bar.
        for (const auto& [button, item] : shared)
            QCOMPARE(s.Button(button)->defaultAction(), s.Item(item));
        QCOMPARE(s.Button("ToolBtnStart")->toolTip(), QStringLiteral("Выполнить демонстрацию (F5)"));
        QTest::mouseClick(s.Button("ToolBtnNewExper"), Qt::LeftButton);
        QCOMPARE(s.Captions(), QStringList{"Эксперимент №1"});
        QVERIFY(s.Button("ToolBtnSaveExper")->isEnabled());
    }

    void newExperimentIsStoppedOnItsFirstPage()
    {
        MainFormSession s;
        TFormLaba* window = s.New();
        QVERIFY(window);
        QCOMPARE(s.EnabledOf(kExperimentItems),
                 QStringList({"ItemSaveExper", "ToolBtnSaveExper", "N2", "ItemCloseExper", "ItemCloseAll", "ItemReport",
                              "ItemRasInBuf", "ItemParamProblem", "ItemParamFunction", "ItemParamRaschet",
                              "ItemRaschet", "ToolBtnStart"}));
        QVERIFY(s.Item("ItemParamProblem")->isChecked());
        QCOMPARE(window->PageControl().currentIndex(), teplo::kPageProblem);
        QCOMPARE(window->DemoState, teplo::kDemoStopped);
        QCOMPARE(window->Chart().Curve().size(), 51);  // Stop drew the initial layer of the defaults
        QCOMPARE(window->Entries().Kind(End::Left), 0);
        QCOMPARE(window->Entries().Kind(End::Right), 0);
        QCOMPARE(window->Entries().Text(Box::cmbf), std::string("0,6"));
        QVERIFY(s.messages.messages.isEmpty());
    }

    void numbersAreNeverReused()
    {
        MainFormSession s;
        s.New();
        TFormLaba* second = s.New();
        s.New();
        // With number 2 closed, two windows are left. A number taken from the count of windows
        // would give 3 a second time; the counter goes on to 4.
        s.FrameOf(second)->close();
        s.New();
        QCOMPARE(s.Captions(), QStringList({"Эксперимент №1", "Эксперимент №3", "Эксперимент №4"}));
    }

    void openTakesANumberToo()
    {
        QTemporaryDir folder;
        MainFormSession s;
        s.New();
        s.chosen = folder.filePath("saved.etp");
        s.form.ItemSaveExperClick();
        s.form.ItemLoadExperClick();
        QCOMPARE(s.Captions(), QStringList({"Эксперимент №1 — saved.etp[*]", "Эксперимент №2 — saved.etp[*]"}));
    }

    void closingTheOnlyWindowSwitchesTheExperimentItemsOff_data()
    {
        QTest::addColumn<QString>("how");
        // "frame" is no item's name: the test takes it as the sign to close the subwindow itself.
        // The other rows name the action to trigger.
        QTest::newRow("its close box") << "frame";
        QTest::newRow("Close") << "ItemCloseExper";
        QTest::newRow("Close all") << "ItemCloseAll";
    }

    void closingTheOnlyWindowSwitchesTheExperimentItemsOff()
    {
        QFETCH(QString, how);
        MainFormSession s;
        TFormLaba* window = s.New();
        if (how == "frame")
            s.FrameOf(window)->close();
        else
            s.Item(how.toLatin1().constData())->trigger();
        QCOMPARE(s.form.ExperimentWindowCount(), 0);
        // The three ways of closing must end in the same state, so the items have to follow the
        // disappearance of the window and not one particular command.
        QCOMPARE(s.EnabledOf(kExperimentItems), QStringList());
    }

    void closingOneOfTwoKeepsTheItems()
    {
        MainFormSession s;
        TFormLaba* first = s.New();
        s.New();
        // The window made last is active and is the one closed. The first then becomes active, and
        // the buttons must show its stopped state.
        s.form.ItemCloseExperClick();
        QCOMPARE(s.Captions(), QStringList{"Эксперимент №1"});
        QCOMPARE(s.form.ActiveExperiment(), first);
        QVERIFY(s.Item("ItemSaveExper")->isEnabled());
        QVERIFY(s.Item("ItemCloseAll")->isEnabled());
        QCOMPARE(s.EnabledOf(kDemoButtons), QStringList{"ToolBtnStart"});
    }

    void closeAllClosesEveryWindow()
    {
        MainFormSession s;
        for (int i = 0; i < 3; ++i)
            s.New();
        s.form.ItemCloseAllClick();
        QCOMPARE(s.form.ExperimentWindowCount(), 0);
        QCOMPARE(s.EnabledOf(kExperimentItems), QStringList());
        s.New();
        // Closing everything does not start the numbering again: after three windows the next is
        // number 4.
        QCOMPARE(s.Captions(), QStringList{"Эксперимент №4"});
    }

    void exitClosesTheExperimentsAndTheMainWindow()
    {
        MainFormSession s;
        s.New();
        s.New();
        s.form.ItemExitClick();
        // The form is a member of the session and outlives its own closing, so it can still be
        // asked for its state here.
        QVERIFY(!s.form.isVisible());
        QCOMPARE(s.form.ExperimentWindowCount(), 0);
    }

    void aFailedCreationChangesNothing()
    {
        // Declared before the form, so that it goes on recording until the form has been
        // destroyed. The session is not used because it holds a plain TMainForm.
        MessageRecorder messages;
        FailingOnceMainForm form;
        form.show();
        form.ItemNewClick();
        QCOMPARE(form.ExperimentWindowCount(), 0);
        // The handler turns the failed allocation into one message box; an exception that got out
        // of it would end the test here.
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages[0].caption, QStringLiteral("Ошибка"));
        QCOMPARE(messages.messages[0].text, QStringLiteral("Внутренняя ошибка программы (не выделена память)."));
        QCOMPARE(messages.messages[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
        QVERIFY(!form.findChild<QAction*>(QStringLiteral("ItemSaveExper"))->isEnabled());
        form.ItemNewClick();
        // The window made by the second attempt has number 1, so the failed one did not use up a
        // number.
        QCOMPARE(form.ActiveExperiment()->windowTitle(), QStringLiteral("Эксперимент №1"));
    }

    void pageItemsSwitchThePageOfTheActiveWindow()
    {
        MainFormSession s;
        s.form.ItemParamProblemClick(s.Item("ItemParamFunction"));  // no window: nothing
        QVERIFY(s.Item("ItemParamProblem")->isChecked());
        TFormLaba* window = s.New();
        // A new window already shows page 0, so that page comes last; first in the list, it would
        // pass without any switch.
        const std::pair<const char*, int> items[] = {
            {"ItemParamFunction", 1}, {"ItemParamRaschet", 2}, {"ItemRaschet", 3}, {"ItemParamProblem", 0}};
        for (const auto& [item, page] : items) {
            s.Item(item)->trigger();
            QCOMPARE(window->PageControl().currentIndex(), page);
            QVERIFY(s.Item(item)->isChecked());
        }
        // ItemRaschet was checked in the step before the last, so this shows that checking one
        // page item unchecks the previous one.
        QCOMPARE(s.Item("ItemRaschet")->isChecked(), false);
    }

    void toolBarItemShowsAndHidesTheToolBar()
    {
        MainFormSession s;
        auto* toolBar = s.form.findChild<QToolBar*>(QStringLiteral("ToolBar"));
        s.Item("ItemToolBar")->trigger();
        QVERIFY(!toolBar->isVisible());
        QVERIFY(!s.Item("ItemToolBar")->isChecked());
        // The handler is called directly this time, so no trigger has changed the check mark
        // first. The handler itself has to keep the mark and the visibility of the bar in step.
        s.form.ItemToolBarClick();
        QVERIFY(toolBar->isVisible());
        QVERIFY(s.Item("ItemToolBar")->isChecked());
    }

    // «Сохранить как...», «Сформировать отчет» and «Добавить график в отчет» do what they say now.
    void itemsWithoutActionDoNothing()
    {
        MainFormSession s;
        TFormLaba* window = s.New();
        const QWidgetList before = QApplication::topLevelWidgets();
        for (const char* name : {"ItemHelpProgram"})
            s.Item(name)->trigger();
        QCOMPARE(QApplication::topLevelWidgets(), before);
        QVERIFY(s.messages.messages.isEmpty());
        QVERIFY(s.dialogsAsked.isEmpty());
        QCOMPARE(s.form.ActiveExperiment(), window);
        QCOMPARE(s.form.ExperimentWindowCount(), 1);
    }

    void windowMenuListsTheWindowsAndActivatesTheOneChosen()
    {
        MainFormSession s;
        TFormLaba* first = s.New();
        s.New();
        auto* menu = s.form.findChild<QMenu*>(QStringLiteral("ItemWindow"));
        // The signal is sent by hand because the menu is not opened on screen. The entries for the
        // windows are brought up to date when it arrives.
        emit menu->aboutToShow();
        QStringList listed;
        QAction* firstChoice = nullptr;
        for (QAction* action : menu->actions()) {
            // The menu also holds fixed entries, so the windows are picked out by their captions.
            // The first match is kept, to be triggered after the list has been compared.
            if (action->text().contains(QStringLiteral("Эксперимент"))) {
                listed << action->text();
                firstChoice = firstChoice ? firstChoice : action;
            }
        }
        QCOMPARE(listed, QStringList({"&1 Эксперимент №1", "&2 Эксперимент №2"}));
        firstChoice->trigger();
        QCOMPARE(s.form.ActiveExperiment(), first);
        s.form.ItemCloseAllClick();
        emit menu->aboutToShow();
        // Only the two fixed entries are left, so the earlier window entries, and anything added
        // to set them apart, were removed when the menu was filled again.
        QCOMPARE(menu->actions().size(), 2);  // "&Каскад" and "&Упорядочить"
    }

    void tilingPutsTheWindowsInStrips()
    {
        MainFormSession s;
        s.New();
        s.New();
        const QList<QMdiSubWindow*> frames = s.form.MdiArea().subWindowList();
        // One handler serves the arrangement items and chooses by the item passed to it. ItemHoriz
        // puts the strips one above the other, with equal x and growing y; ItemVert puts them side
        // by side.
        s.form.ItemCascadeClick(s.Item("ItemHoriz"));
        QCOMPARE(frames[0]->x(), frames[1]->x());
        QVERIFY(frames[0]->y() < frames[1]->y());
        s.form.ItemCascadeClick(s.Item("ItemVert"));
        QCOMPARE(frames[0]->y(), frames[1]->y());
        QVERIFY(frames[0]->x() < frames[1]->x());
    }

    // Where the strips would be smaller than an experiment window may be, the windows keep
    // their minimum size side by side and the area scrolls to reach them.
    void tilingNeverMakesAWindowSmallerThanItsMinimum_data()
    {
        // Each direction is tried with two and with three windows, since the strips get narrower
        // as windows are added.
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("windows");
        QTest::newRow("horizontal, 2") << "ItemHoriz" << 2;
        QTest::newRow("horizontal, 3") << "ItemHoriz" << 3;
        QTest::newRow("vertical, 2") << "ItemVert" << 2;
        QTest::newRow("vertical, 3") << "ItemVert" << 3;
    }

    void tilingNeverMakesAWindowSmallerThanItsMinimum()
    {
        QFETCH(QString, item);
        QFETCH(int, windows);
        MainFormSession s;
        // The main window opens maximized, and the size set next should hold for a normal window.
        // It is small enough that the strips cannot give every window its minimum size.
        s.form.showNormal();
        s.form.resize(900, 640);
        QMdiArea& area = s.form.MdiArea();
        QCOMPARE(area.horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        QCOMPARE(area.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        for (int i = 0; i < windows; ++i)
            s.New();
        s.form.ItemCascadeClick(s.Item(item.toLatin1().constData()));
        // Lets the pending layout and resize events be handled, so that the geometry and the
        // scroll bars read below are final.
        QCoreApplication::processEvents();
        const bool horizontal = item == QStringLiteral("ItemHoriz");
        const QList<QMdiSubWindow*> frames = area.subWindowList();
        for (int i = 0; i < frames.size(); ++i) {
            const auto* window = qobject_cast<TFormLaba*>(frames[i]->widget());
            // Whole, inside its frame.
            QVERIFY(window->size().expandedTo(window->minimumSize()) == window->size());
            // The experiment window has to lie wholly inside its frame; a frame shrunk below the
            // minimum would cut it off. On failure the message gives the size of the frame.
            QVERIFY2(frames[i]->rect().contains(window->geometry()),
                     qPrintable(QStringLiteral("%1x%2").arg(frames[i]->width()).arg(frames[i]->height())));
            if (i == 0)
                continue;
            const QRect before = frames[i - 1]->geometry();
            const QRect now = frames[i]->geometry();
            // QRect::bottom() and right() name the last pixel inside, so a strip that follows
            // without a gap begins one further. A strip with top 0 and height 300 has bottom 299,
            // and the next one starts at 300.
            QCOMPARE(horizontal ? now.top() : now.left(), horizontal ? before.bottom() + 1 : before.right() + 1);
            QCOMPARE(horizontal ? now.left() : now.top(), horizontal ? before.left() : before.top());
        }
        // "Along" is the direction in which the strips follow one another, so it is the vertical
        // bar for ItemHoriz. Only that direction may overflow the area.
        QScrollBar* along = horizontal ? area.verticalScrollBar() : area.horizontalScrollBar();
        QScrollBar* across = horizontal ? area.horizontalScrollBar() : area.verticalScrollBar();
        QVERIFY(along->isVisible());
        QVERIFY(!across->isVisible());  // the strips fill the breadth the scroll bar leaves
        along->setValue(along->maximum());
        // With the bar at its maximum the last frame must be wholly in view, so the scroll range
        // covers every strip.
        QVERIFY(area.viewport()->rect().contains(frames.back()->geometry()));
    }

    void saveAndOpenGiveBackTheEntries()
    {
        QTemporaryDir folder;
        MainFormSession s;
        TFormLaba* saved = s.New();
        ChooseKind(saved, End::Left, 1);
        ChooseKind(saved, End::Right, 2);
        SetEntries(saved, {{Box::EditL, "5"}, {Box::Editk0, "2"}, {Box::EdithL, "0,5"}, {Box::cmbf, "x*t+p"}});
        saved->EditaaKeyPress(teplo::Sender::None());
        const int column = teplo::ParamColumn(saved->Params(), "p");
        QVERIFY(column > 0);
        saved->Params().SetCell(column, 1, "2,5");

        s.chosen = folder.filePath("experiment.etp");
        s.form.ItemSaveExperClick();
        QVERIFY(QFile::exists(s.chosen));
        s.form.ItemLoadExperClick();
        QCOMPARE(s.dialogsAsked,
                 QStringList({"Сохранение параметров эксперимента", "Загрузка параметров эксперимента"}));
        TFormLaba* opened = s.form.ActiveExperiment();
        QVERIFY(opened != saved);

        for (const Box box :
             {Box::EditL, Box::Editk0, Box::EdithL, Box::cmbf, Box::cmbQ0, Box::cmbQL, Box::Editn, Box::Editdeltat})
            QCOMPARE(opened->Entries().Text(box), saved->Entries().Text(box));
        QCOMPARE(opened->Entries().Kind(End::Left), 1);
        QCOMPARE(opened->Entries().Kind(End::Right), 2);
        const std::vector<std::string> history = opened->Entries().History(Box::cmbf);
        for (const std::string& entry : saved->Entries().History(Box::cmbf))
            QVERIFY(std::find(history.begin(), history.end(), entry) != history.end());
        QCOMPARE(opened->Experiment().L(), 5.0);
        QCOMPARE(opened->Experiment().k0(), 2.0);
        QCOMPARE(opened->Experiment().Slot(teplo::SlotId::f).text(), std::string("x * t + p"));
        QCOMPARE(opened->Params().Cell(teplo::ParamColumn(opened->Params(), "p"), 1), std::string("2,5"));
        QVERIFY(s.messages.messages.isEmpty());
    }

    void fileDialogsAreSetUpForExperimentFiles()
    {
        MainFormSession s;
        for (QFileDialog* dialog : {&s.form.SaveDialog(), &s.form.OpenDialog()}) {
            QCOMPARE(dialog->defaultSuffix(), QStringLiteral("etp"));
            QCOMPARE(dialog->nameFilters(), QStringList({"Файлы экспериментов (*.etp)", "Все файлы (*)"}));
        }
        // With this option off, Qt's save dialog asks before an existing file is replaced.
        QVERIFY(!s.form.SaveDialog().testOption(QFileDialog::DontConfirmOverwrite));
        QCOMPARE(s.form.SaveDialog().acceptMode(), QFileDialog::AcceptSave);
        QCOMPARE(s.form.OpenDialog().acceptMode(), QFileDialog::AcceptOpen);
    }

    void cancelledDialogsChangeNothing()
    {
        MainFormSession s;
        s.New();
        // An empty name plays the part of a cancelled dialog. The count of two titles further down
        // shows that both commands did ask and then stopped.
        s.chosen.clear();
        s.form.ItemSaveExperClick();
        s.form.ItemLoadExperClick();
        QCOMPARE(s.dialogsAsked.size(), 2);
        QCOMPARE(s.form.ExperimentWindowCount(), 1);
        QVERIFY(s.messages.messages.isEmpty());
    }

    void openOfAMissingFileDoesNothing()
    {
        QTemporaryDir folder;
        MainFormSession s;
        s.chosen = folder.filePath("missing.etp");
        s.form.ItemLoadExperClick();
        QCOMPARE(s.form.ExperimentWindowCount(), 0);
        QVERIFY(s.messages.messages.isEmpty());
        // A load must not create the file it fails to find. The next window still gets number 1,
        // so no number was taken either.
        QVERIFY(!QFile::exists(s.chosen));
        s.New();
        QCOMPARE(s.Captions(), QStringList{"Эксперимент №1"});
    }

    void openOfAFileThatCannotBeReadMakesNoWindow()
    {
        QTemporaryDir folder;
        MainFormSession s;
        s.chosen = folder.path();  // a folder exists but cannot be read as a file
        // The folder passes the test for existence, and the failure comes on reading. The
        // exception leaves the handler before a window is made, and the number stays free as well.
        QVERIFY_THROWS_EXCEPTION(teplo::IniReadError, s.form.ItemLoadExperClick());
        QCOMPARE(s.form.ExperimentWindowCount(), 0);
        s.New();
        QCOMPARE(s.Captions(), QStringList{"Эксперимент №1"});
    }

    void saveToAFileThatCannotBeWrittenRaisesItsName()
    {
        QTemporaryDir folder;
        MainFormSession s;
        s.New();
        // The folder in the path does not exist, so the file cannot be created.
        s.chosen = folder.filePath("no such folder/experiment.etp");
        try {
            s.form.ItemSaveExperClick();
            // QFAIL records the failure and returns from the test; it throws nothing that the
            // handler below could catch.
            QFAIL("the save did not fail");
        } catch (const teplo::IniWriteError& error) {
            QCOMPARE(QString::fromUtf8(error.what()), "Unable to write to " + s.chosen);
        }
    }

    void helpOnTheProblemOpensTheHelpWindow()
    {
        MainFormSession s;
        s.Item("ItemHelpProblem")->trigger();
        // The viewer is found as a descendant of the main window, which therefore also owns it.
        auto* viewer = s.form.findChild<teplo::HelpViewer*>();
        QVERIFY(viewer);
        QVERIFY(viewer->isVisible());
        QCOMPARE(s.Item("ItemHelpProblem")->shortcut(), QKeySequence(Qt::Key_F1));
    }

    void aboutShowsTheAboutWindowEachTime()
    {
        MainFormSession s;
        // The main window is the parent and deletes the form, so the test does not.
        auto* about = new teplo::TFormAbout(&s.form);
        s.form.SetAboutForm(about);
        for (int showing = 0; showing < 2; ++showing) {
            bool shown = false;
            // Triggering the item does not return until the modal window closes, so the check and
            // the click on OK are queued beforehand and run in that window's event loop. The
            // captured reference to shown stays valid for the same reason: the timer fires before
            // the pass of the loop ends.
            QTimer::singleShot(0, about, [about, &shown] {
                shown = about->isVisible() && about->isModal();
                about->BtnOkClick();
            });
            s.Item("ItemAbout")->trigger();
            QVERIFY(shown);
            // The window is hidden and not destroyed, so the second pass can show the same object
            // again.
            QVERIFY(!about->isVisible());
        }
    }
};

QTEST_MAIN(MainFormTest)
#include "main_form_test.moc"
