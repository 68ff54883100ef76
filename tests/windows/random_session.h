// The random user of the long session test: the texts it types and the actions it takes on the
// real windows, with the checks of what the windows show after each action.

#pragma once

#include "main_form_fixture.h"
#include "random_session_texts.h"

#include "engine/numbers.h"
#include "windows/experiment_window/demo_chart.h"
#include "windows/experiment_window/demo_results.h"
#include "windows/experiment_window/focus_exit_watcher.h"
#include "windows/experiment_window/param_grid.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <array>
#include <map>
#include <random>

namespace random_session {

using teplo::Box;
using teplo::TFormLaba;

// Takes null, so a failed lookup can be passed straight in. A control on a tab sheet that is not
// showing counts as not visible, and the actions leave it alone as a user would have to.
inline bool Usable(const QWidget* w) { return w && w->isVisible() && w->isEnabled(); }

// The demonstration items and the tab sheets of a window in each demonstration state.
struct StateRow {
    // Whether the start, pause and stop items are enabled.
    bool start, pause, stop;
    // Whether the parameter sheets, and the menu items leading to them, are enabled.
    bool paramPages;
};
// Indexed directly by a window's DemoState, so the rows must stay in the order of its values.
constexpr std::array<StateRow, 3> kStateRows = {{
    {false, true, true, false},  // running
    {true, false, true, false},  // paused
    {true, false, false, true},  // stopped
}};

const std::initializer_list<const char*> kAlwaysOn = {
    "ItemNew",         "ItemLoadExper",    "ItemExit",          "ItemToolBar",     "ItemCascade",
    "ItemHoriz",       "ItemVert",         "ItemHelpProgram",   "ItemHelpProblem", "ItemAbout",
    "ToolBtnNewExper", "ToolBtnLoadExper", "ToolBtnHelpProblem"};
const std::initializer_list<const char*> kWithExperiment = {"ItemSaveExper",  "ToolBtnSaveExper", "N2",
                                                            "ItemCloseExper", "ItemCloseAll",     "ItemReport",
                                                            "ItemRasInBuf",   "ItemRaschet"};
// A message under any other caption is reported as a fault.
const QSet<QString> kCaptions = {"Ошибка", "ошибка:", "ошибка", "предупреждение", "Закрытие эксперимента"};

class RandomSession {
public:
    // The seed fixes the sequence of random draws. What a draw leads to also depends on the
    // windows' state, and timers and waits run in real time, so a repeated seed may still drift
    // from an earlier run.
    RandomSession(std::uint32_t seed, const QString& folder) : rng_(seed), folder_(folder)
    {
        // A file made to read badly: a word where a number belongs, bytes that are not valid
        // UTF-8, a section header left open, a line with neither key nor value, and a function
        // that divides by zero at every t.
        QFile garbage(Path("garbage.etp"));
        if (garbage.open(QIODevice::WriteOnly))
            garbage.write("[Common]\nn=abc\n\xff\xfe[Begin\n=\n[Functions]\nf=1/(t-t)\n");
        // Closing a changed experiment asks whether to save it: «Нет», so that every close closes.
        s_.messages.answer = QMessageBox::No;
        s_.form.activateWindow();
    }

    // The main window active, so the focus moves as the user's clicks make it.
    bool Activated() { return QTest::qWaitForWindowActive(&s_.form); }

    // One random action, then the events it left; a fault found afterwards, or an empty text.
    QString Step()
    {
        // The action runs first and may fill `detail_`; it is then put on the trail, and only
        // after that are the checks made. So the last entry of a reported trail is the action that
        // led to the fault.
        const Action& action = Pick(Actions());
        detail_.clear();
        QString escaped;
        // An exception thrown while the action or its events run would otherwise leave without the
        // trail. Caught here, it becomes an ordinary fault text with the last actions attached.
        try {
            (this->*action.run)();
            QTest::qWait(0);
        } catch (const std::exception& error) {
            escaped = QStringLiteral("an error escaped to the toolkit: ") + QString::fromUtf8(error.what());
        }
        Remember(QString::fromLatin1(action.name) + detail_);
        if (!escaped.isEmpty())
            return escaped + QStringLiteral("\nlast actions:\n") + trail_.join('\n');
        // Has to come before Fault(), which reports the strange message noted here.
        TallyMessages();
        // Adds one for each running window, so a step that ends with two demonstrations running
        // adds 2.
        for (TFormLaba* window : s_.form.ExperimentWindows())
            running_ += window->Timer().isActive();
        const QString fault = Fault();
        return fault.isEmpty() ? fault : fault + QStringLiteral("\nlast actions:\n") + trail_.join('\n');
    }

    // Close all and the events it leaves.
    void CloseAll()
    {
        // Called from outside and not through Step(), so it sets the expected count and tallies
        // the messages itself.
        s_.Item("ItemCloseAll")->trigger();
        QTest::qWait(0);
        expected_ = 0;
        TallyMessages();
    }

    // Leaves by the Exit item and then makes the usual checks with no experiment window expected.
    // The session still holds the main form, so its items can be examined after it has closed.
    QString ExitFault()
    {
        s_.Item("ItemExit")->trigger();
        QTest::qWait(0);
        expected_ = 0;
        TallyMessages();
        return Fault();
    }

    const std::map<QString, int>& Captions() const { return captions_; }
    const std::map<QString, int>& Texts() const { return texts_; }
    const std::map<QString, int>& ActionsDone() const { return done_; }
    int WindowCount() const { return s_.form.ExperimentWindowCount(); }
    // Over all actions, the windows whose demonstration was running after it.
    long RunningSeen() const { return running_; }

private:
    using Run = void (RandomSession::*)();
    // The name is what the trail and the tally show. It must hold no space, because Remember()
    // cuts the action's text at the first one. The weight counts relative to the sum of all
    // weights.
    struct Action {
        const char* name;
        int weight;
        Run run;
    };

    // The weights add up to 141, so Type, at 30, comes up in about 21 % of the steps and CloseAll
    // in fewer than 1 %. Changing one weight shifts the share of every other action, and what a
    // given seed plays.
    static const std::array<Action, 28>& Actions()
    {
        static const std::array<Action, 28> actions = {{
            {"New", 6, &RandomSession::New},
            {"Open", 5, &RandomSession::Open},
            {"Save", 4, &RandomSession::Save},
            {"Close", 3, &RandomSession::Close},
            {"CloseBox", 3, &RandomSession::CloseBox},
            {"CloseAll", 1, &RandomSession::CloseAllAction},
            {"Activate", 4, &RandomSession::Activate},
            {"Arrange", 2, &RandomSession::Arrange},
            {"FrameState", 2, &RandomSession::FrameState},
            {"ToolBar", 1, &RandomSession::ToolBar},
            {"Help", 1, &RandomSession::Help},
            {"Start", 10, &RandomSession::Start},
            {"Pause", 5, &RandomSession::Pause},
            {"Stop", 5, &RandomSession::Stop},
            {"Page", 10, &RandomSession::Page},
            {"Type", 30, &RandomSession::Type},
            {"Kind", 5, &RandomSession::Kind},
            {"History", 3, &RandomSession::History},
            {"Radio", 3, &RandomSession::Radio},
            {"Apply", 3, &RandomSession::Apply},
            {"Grid", 5, &RandomSession::Grid},
            {"Pace", 3, &RandomSession::Pace},
            {"Zoom", 3, &RandomSession::Zoom},
            {"ChartMenu", 5, &RandomSession::ChartMenu},
            {"Step", 5, &RandomSession::StepKey},
            {"LayersPerTick", 2, &RandomSession::LayersPerTick},
            {"SchemeCheck", 2, &RandomSession::SchemeCheck},
            {"Wait", 10, &RandomSession::Wait},
        }};
        return actions;
    }

    // Draws an entry with a chance in proportion to its weight, by walking the table and taking
    // each weight off the roll. With New 6 and Open 5 at the head, a roll of 8 passes New, becomes
    // 2, and stops at Open; Open thus owns the rolls 6 to 10. The weights must add up to at least
    // 1, and an entry of weight 0 is not drawn.
    template <class Table>
    const typename Table::value_type& Pick(const Table& table)
    {
        int total = 0;
        for (const auto& entry : table)
            total += entry.weight;
        int roll = Int(0, total - 1);
        for (const auto& entry : table) {
            if (roll < entry.weight)
                return entry;
            roll -= entry.weight;
        }
        // The roll is below the total, so the loop has returned by now; this satisfies the
        // compiler.
        return table.front();
    }

    // Both ends are included, and `lo` must not exceed `hi`: the distribution is undefined for an
    // empty range.
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    // Chance(20) holds for the draws 0 to 19 out of 0 to 99.
    bool Chance(int percent) { return Int(0, 99) < percent; }
    // The list must not be empty. The result refers into the list, so the list has to outlive its
    // use.
    template <class List>
    const auto& OneOf(const List& list)
    {
        return list[static_cast<std::size_t>(Int(0, static_cast<int>(list.size()) - 1))];
    }

    QString Path(const char* name) const { return folder_ + QLatin1Char('/') + QLatin1String(name); }

    // Picks a source by weight. One with a list gives a text from it; one without stands for
    // made-up text, half the time a number between -20 and 20 and otherwise a jumble from the
    // alphabet.
    template <std::size_t N>
    QString TextFrom(const std::array<TextSource, N>& sources)
    {
        const TextSource& source = Pick(sources);
        if (source.list)
            return OneOf(*source.list);
        if (Chance(50))
            return QString::fromStdString(teplo::RealForm(std::uniform_real_distribution<double>(-20, 20)(rng_)));
        QString text;
        // The length, 1 to 12, is drawn once, before the loop; each pass then draws one character.
        for (int i = Int(1, 12); i > 0; --i)
            text += kAlphabet.at(Int(0, static_cast<int>(kAlphabet.size()) - 1));
        return text;
    }

    // Each kind of box has its own mixture of texts: functions, the partition count of Editn, and
    // plain numbers for the rest.
    QString TextFor(Box box)
    {
        if (teplo::IsFunctionBox(box))
            return TextFrom(kFunctionTexts);
        return box == Box::Editn ? TextFrom(kPartitionTexts) : TextFrom(kNumberTexts);
    }

    TFormLaba* Active() const { return s_.form.ActiveExperiment(); }

    // Looks in the active experiment window only. Null if there is none, or if no child has both
    // this name and this type, so callers test the result before using it.
    template <class W = QWidget>
    W* Control(const char* name) const
    {
        TFormLaba* window = Active();
        return window ? window->findChild<W*>(QString::fromLatin1(name)) : nullptr;
    }

    // The entry boxes a user could reach at this moment, found by the name each has in the
    // program. Empty when no experiment is active.
    QList<std::pair<Box, QWidget*>> UsableBoxes() const
    {
        QList<std::pair<Box, QWidget*>> boxes;
        for (int i = 0; i < teplo::kBoxCount; ++i) {
            const Box box = static_cast<Box>(i);
            QWidget* control = Control(std::string(teplo::BoxName(box)).c_str());
            if (Usable(control))
                boxes.append({box, control});
        }
        return boxes;
    }

    // Any experiment's frame, not just the active one, so windows in the background get closed,
    // resized and activated too. Null when none is open.
    QMdiSubWindow* AnyFrame()
    {
        const QList<QMdiSubWindow*> frames = s_.form.MdiArea().subWindowList();
        return frames.isEmpty() ? nullptr : OneOf(frames);
    }

    // Commands.
    void New()
    {
        // Every action that opens or closes a window also keeps `expected_` in step; Fault()
        // compares it with the real count after the action.
        s_.Item("ItemNew")->trigger();
        ++expected_;
    }

    void Open()
    {
        const QStringList saved(saved_.begin(), saved_.end());
        const int choice = Int(0, 5);
        s_.chosen = choice == 0                      ? QString()
                    : choice == 1                    ? Path("missing.etp")
                    : choice == 2 || saved.isEmpty() ? Path("garbage.etp")
                                                     : OneOf(saved);
        detail_ = QStringLiteral(" ") + QFileInfo(s_.chosen).fileName();
        const int before = WindowCount();
        s_.Item("ItemLoadExper")->trigger();
        // A file that does not read may or may not leave a window; a saved one always makes one.
        if (saved_.contains(s_.chosen))
            ++expected_;
        else if (s_.chosen == Path("garbage.etp"))
            expected_ = WindowCount() == before + 1 ? before + 1 : before;
    }

    void Save()
    {
        // Three plain names, few enough to be overwritten often, a path through a subfolder this
        // session does not create, and an empty name for a dialog left without a choice.
        static const std::array<const char*, 5> names = {"a.etp", "b.etp", "c.etp", "no-folder/x.etp", ""};
        const char* name = OneOf(names);
        s_.chosen = *name ? Path(name) : QString();
        detail_ = QStringLiteral(" ") + QLatin1String(name);
        s_.Item("ItemSaveExper")->trigger();
        // Only a file that is really there joins the list, since Open() counts on every saved file
        // making a window.
        if (!s_.chosen.isEmpty() && QFileInfo::exists(s_.chosen))
            saved_.insert(s_.chosen);
    }

    void Close()
    {
        // Read before the trigger: closing the last experiment turns the item off, and reading it
        // afterwards would miss that close.
        const bool enabled = s_.Item("ItemCloseExper")->isEnabled();
        s_.Item("ItemCloseExper")->trigger();
        if (enabled)
            --expected_;
    }

    void CloseBox()
    {
        // Closes by the frame itself and not by the menu command. The session answers No to the
        // question about saving, so the frame is expected to go.
        if (QMdiSubWindow* frame = AnyFrame()) {
            frame->close();
            --expected_;
        }
    }

    void CloseAllAction()
    {
        s_.Item("ItemCloseAll")->trigger();
        expected_ = 0;
    }

    void Activate()
    {
        // Changes which window Active() returns, and with it the target of the later actions on
        // controls.
        if (QMdiSubWindow* frame = AnyFrame())
            s_.form.MdiArea().setActiveSubWindow(frame);
    }

    void Arrange()
    {
        static const std::array<const char*, 3> items = {"ItemCascade", "ItemHoriz", "ItemVert"};
        s_.Item(OneOf(items))->trigger();
    }

    void FrameState()
    {
        QMdiSubWindow* frame = AnyFrame();
        if (!frame)
            return;
        switch (Int(0, 2)) {
        case 0: frame->showMinimized(); break;
        case 1: frame->showMaximized(); break;
        default: frame->showNormal(); break;
        }
    }

    void ToolBar() { s_.Item("ItemToolBar")->trigger(); }

    // The help window comes to the front; the user comes back to the main window.
    void Help()
    {
        s_.Item("ItemHelpProblem")->trigger();
        s_.form.activateWindow();
        // Waits 200 ms at most and drops the result: a main window slow to come forward is not
        // counted as a fault.
        static_cast<void>(QTest::qWaitForWindowActive(&s_.form, 200));
    }

    void Start() { s_.Item("ToolBtnStart")->trigger(); }
    void Pause() { s_.Item("ToolBtnPause")->trigger(); }
    void Stop() { s_.Item("ToolBtnStop")->trigger(); }

    // The same four pages are reached in two ways, by a click on the tab or by the menu item. The
    // number is drawn even with no window open, when only the menu way is left.
    void Page()
    {
        const int page = Int(0, 3);
        detail_ = QStringLiteral(" %1").arg(page);
        TFormLaba* window = Active();
        if (window && Chance(50)) {
            QTabBar* bar = window->PageControl().tabBar();
            if (Usable(bar))
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
            return;
        }
        // In the order of the tab sheets, so one page number serves both ways.
        static const std::array<const char*, 4> items = {"ItemParamProblem", "ItemParamFunction", "ItemParamRaschet",
                                                         "ItemRaschet"};
        s_.Item(items[static_cast<std::size_t>(page)])->trigger();
    }

    // Enter, Tab, or a click into another box.
    void Confirm(QWidget* control)
    {
        switch (Int(0, 2)) {
        case 0: QTest::keyClick(control, Qt::Key_Return); break;
        case 1: QTest::keyClick(control, Qt::Key_Tab); break;
        default:
            if (const auto boxes = UsableBoxes(); !boxes.isEmpty())
                OneOf(boxes).second->setFocus(Qt::MouseFocusReason);
            break;
        }
    }

    // Replaces the whole text as a user would, key by key. `control` receives the keys and `edit`
    // is the line editor inside it; for a plain line edit the two are the same widget, while a
    // combo box passes its keys on to its editor.
    void TypeText(QWidget* control, QLineEdit* edit, const QString& text)
    {
        control->setFocus(Qt::MouseFocusReason);
        edit->selectAll();
        // With no characters to type, the selected old text would simply stay; Backspace removes
        // it.
        if (text.isEmpty())
            QTest::keyClick(control, Qt::Key_Backspace);
        // keyClicks takes Latin-1 only; other letters come as key events with their text.
        for (const QChar ch : text) {
            // toLatin1() gives 0 for a letter such as «ш», which is then sent as an unknown key
            // carrying its text; a digit or Latin letter gets its own key code.
            const Qt::Key key = ch.toLatin1() ? QTest::asciiToKey(ch.toLatin1()) : Qt::Key_unknown;
            QTest::sendKeyEvent(QTest::Click, control, key, QString(ch), Qt::NoModifier);
        }
    }

    void Type()
    {
        const auto boxes = UsableBoxes();
        if (boxes.isEmpty())
            return;
        const auto [box, control] = OneOf(boxes);
        // An entry box is either a combo box, whose inner editor is used, or a line edit itself.
        auto* combo = qobject_cast<QComboBox*>(control);
        QLineEdit* edit = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(control);
        const QString text = TextFor(box);
        detail_ = QStringLiteral(" %1 \"%2\"").arg(control->objectName(), text);
        TypeText(control, edit, text);
        Confirm(control);
    }

    void Kind()
    {
        auto* kinds = Control<QComboBox>(Chance(50) ? "ComboBoxLeft" : "ComboBoxRight");
        if (!Usable(kinds))
            return;
        kinds->setFocus(Qt::MouseFocusReason);
        // An arrow key at the end of the list changes nothing, which is also a thing a user does.
        QTest::keyClick(kinds, Chance(50) ? Qt::Key_Down : Qt::Key_Up);
    }

    // A text of the box's history chosen with the arrow keys.
    void History()
    {
        // Only combo boxes that already hold an entry qualify; the arrow keys have nothing to
        // choose in the others.
        QList<QComboBox*> functions;
        for (const auto& [box, control] : UsableBoxes())
            if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->count() > 0)
                functions << combo;
        if (functions.isEmpty())
            return;
        QComboBox* combo = OneOf(functions);
        combo->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(combo, Chance(50) ? Qt::Key_Down : Qt::Key_Up);
    }

    void Radio()
    {
        auto* button = Control<QRadioButton>(Chance(50) ? "RadioButton1" : "RadioButton2");
        // Near the left edge, where the round mark is: a radio button answers only to clicks on
        // its mark and text, and the middle of a wide one may lie beyond both.
        if (Usable(button))
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    }

    void Apply()
    {
        auto* button = Control<QPushButton>("BtnUpdateRaschetParams");
        if (Usable(button))
            QTest::mouseClick(button, Qt::LeftButton);
    }

    // A value cell edited, or Enter on the grid itself.
    void Grid()
    {
        auto* grid = Control<teplo::ParamGrid>("GridParam");
        // Column 0 is left out of the draw below, so a grid with a single column offers no cell to
        // edit.
        if (!Usable(grid) || grid->columnCount() < 2)
            return;
        grid->setFocus(Qt::MouseFocusReason);
        grid->setCurrentCell(1, Int(1, grid->columnCount() - 1));
        if (Chance(20)) {
            QTest::keyClick(grid, Qt::Key_Return);
            return;
        }
        QTest::keyClick(grid, Qt::Key_F2);
        // F2 opens an editor only if the cell allows it. The check that the focused line edit lies
        // within the grid keeps the text from being typed into some other box.
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (!editor || !teplo::Within(grid, editor))
            return;
        const QString text = TextFrom(kNumberTexts);
        detail_ = QStringLiteral(" \"%1\"").arg(text);
        TypeText(editor, editor, text);
        Confirm(editor);
    }

    void Pace()
    {
        // Sets the value directly and not by dragging; the slider still signals the change if the
        // value differs.
        if (auto* bar = Control<QSlider>("TrackBarScore"); Usable(bar))
            bar->setValue(Int(bar->minimum(), bar->maximum()));
    }

    void Zoom()
    {
        if (auto* bar = Control<QSlider>("TrackBarZoom"); Usable(bar))
            bar->setValue(Int(bar->minimum(), bar->maximum()));
    }

    // A command of the chart's context menu as a user can choose it: only while it is enabled;
    // the files go to the session's folder, or nowhere.
    void ChartMenu()
    {
        static const std::array<const char*, 8> commands = {"ItemSavePicture", "ItemCopyPicture", "ItemExportLayer",
                                                            "ItemPinCurve",    "ItemClearPinned", "ItemShowInitial",
                                                            "ItemRunMap",      "ItemSaveReport"};
        static const std::array<const char*, 6> names = {"chart.png",  "chart.svg",       "layer.csv",
                                                         "report.pdf", "no-folder/x.png", ""};
        TFormLaba* window = Active();
        QAction* command = window ? window->findChild<QAction*>(QLatin1String(OneOf(commands))) : nullptr;
        if (!command || !command->isEnabled())
            return;
        const char* name = OneOf(names);
        s_.chosen = *name ? Path(name) : QString();
        detail_ = QStringLiteral(" %1 %2").arg(command->objectName(), QLatin1String(name));
        command->trigger();
    }

    // «Шаг» by its key, as the user presses it.
    void StepKey() { QTest::keyClick(&s_.form, Qt::Key_F8); }

    void LayersPerTick()
    {
        // Needs at least one entry in the list, as Int() does not take an empty range.
        if (auto* list = Control<QComboBox>("ComboLayersPerTick"); Usable(list))
            list->setCurrentIndex(Int(0, list->count() - 1));
    }

    void SchemeCheck()
    {
        static const std::array<const char*, 2> checks = {"CheckUnstable", "CheckStopAtT"};
        // Aimed at the box at the left end, halfway down, for the same reason as the radio
        // buttons.
        if (auto* check = Control<QAbstractButton>(OneOf(checks)); Usable(check))
            QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
    }

    // Real time passes, up to 30 ms, so that the timers of running demonstrations can fire between
    // the user's actions.
    void Wait() { QTest::qWait(Int(1, 30)); }

    // Checks.
    void Remember(const QString& action)
    {
        // Counts by the name alone: "Page 2" and "Page 0" both count under "Page", while the trail
        // keeps the full text.
        done_[action.section(' ', 0, 0)]++;
        trail_.push_back(action);
        // The trail holds the last 25 actions, dropping the oldest.
        if (trail_.size() > 25)
            trail_.removeFirst();
    }

    void TallyMessages()
    {
        for (const MessageRecorder::Message& m : s_.messages.messages) {
            captions_[m.caption]++;
            // Line breaks become spaces so that each text makes a one-line key.
            texts_[m.caption + QStringLiteral(": ") + QString(m.text).replace('\n', ' ')]++;
            // Kept from then on and not reset, so every later Fault() reports it as well; a second
            // strange message replaces the first.
            if (!kCaptions.contains(m.caption) || m.text.isEmpty())
                strangeMessage_ = m.caption + QStringLiteral(" / ") + m.text;
        }
        // Emptied after counting, otherwise the next tally would count the same messages again.
        s_.messages.Clear();
    }

    // The first fault found, or an empty text. The count is checked before the windows one by one,
    // and the items last, since what they should be follows from the active window's state.
    QString Fault() const
    {
        if (!strangeMessage_.isEmpty())
            return QStringLiteral("a message box of no known kind: ") + strangeMessage_;
        const int count = WindowCount();
        // The main form gives the number in two ways, as a count and as a list; both must agree
        // with what the actions lead one to expect.
        if (count != expected_ || s_.form.ExperimentWindows().size() != count)
            return QStringLiteral("%1 experiment windows, %2 expected").arg(count).arg(expected_);
        if (QString fault = CaptionFault(); !fault.isEmpty())
            return fault;
        for (TFormLaba* window : s_.form.ExperimentWindows())
            if (QString fault = WindowFault(*window); !fault.isEmpty())
                return window->windowTitle() + QStringLiteral(": ") + fault;
        return ItemsFault();
    }

    QString CaptionFault() const
    {
        // The number, and the file once the experiment has one.
        static const QRegularExpression caption(QStringLiteral("^Эксперимент №[1-9][0-9]*( — [^/]+\\[\\*\\])?$"));
        QSet<QString> seen;
        for (const TFormLaba* window : s_.form.ExperimentWindows()) {
            if (!caption.match(window->windowTitle()).hasMatch() || seen.contains(window->windowTitle()))
                return QStringLiteral("caption ") + window->windowTitle();
            seen.insert(window->windowTitle());
        }
        return QString();
    }

    static QString WindowFault(TFormLaba& window)
    {
        if (window.DemoState > teplo::kDemoStopped)
            return QStringLiteral("DemoState %1").arg(window.DemoState);
        if (window.Timer().isActive() && window.DemoState != teplo::kDemoRunning)
            return QStringLiteral("timer on in DemoState %1").arg(window.DemoState);
        const StateRow& row = kStateRows[window.DemoState];
        QTabWidget& pages = window.PageControl();
        for (int page = teplo::kPageProblem; page <= teplo::kPageDemo; ++page) {
            const bool want = page == teplo::kPageDemo || row.paramPages;
            if (pages.widget(page)->isEnabled() != want)
                return QStringLiteral("tab sheet %1 enabled %2 in DemoState %3")
                    .arg(pages.widget(page)->objectName())
                    .arg(!want)
                    .arg(window.DemoState);
        }
        // The references and their legend go together, eight pinned and u(x,0) at most.
        const std::size_t references = window.Chart().References().size();
        if (window.Chart().LegendShown() != (references > 0) || references > 9)
            return QStringLiteral("%1 references, the legend shown %2")
                .arg(references)
                .arg(window.Chart().LegendShown());
        const bool pinned = !window.Results().Pinned().Empty();
        if (window.findChild<QAction*>(QStringLiteral("ItemClearPinned"))->isEnabled() != pinned)
            return QStringLiteral("«Убрать закреплённые» enabled %1 with pinned curves %2").arg(!pinned).arg(pinned);
        return QString();
    }

    QString ItemsFault() const
    {
        QStringList want;
        TFormLaba* active = Active();
        if (WindowCount() > 0 && !active)
            return QStringLiteral("experiment windows open, none active");
        if (active) {
            const StateRow& row = kStateRows[active->DemoState];
            want = QStringList(kWithExperiment.begin(), kWithExperiment.end());
            if (row.paramPages)
                want << "ItemParamProblem"
                     << "ItemParamFunction"
                     << "ItemParamRaschet";
            if (row.start)
                want << "ToolBtnStart";
            if (row.pause)
                want << "ToolBtnPause";
            if (row.stop)
                want << "ToolBtnStop";
        }
        const QStringList on = s_.EnabledOf(kExperimentItems);
        if (QSet<QString>(on.begin(), on.end()) != QSet<QString>(want.begin(), want.end()))
            return QStringLiteral("enabled %1, expected %2 (active DemoState %3)")
                .arg(on.join(' '), want.join(' '))
                .arg(active ? active->DemoState : -1);
        if (s_.EnabledOf(kAlwaysOn).size() != static_cast<qsizetype>(kAlwaysOn.size()))
            return QStringLiteral("an item that is always on is off");
        if (s_.Item("ItemStep")->isEnabled() != (active && kStateRows[active->DemoState].start))
            return QStringLiteral("«Шаг» enabled %1 in active DemoState %2")
                .arg(s_.Item("ItemStep")->isEnabled())
                .arg(active ? active->DemoState : -1);
        return QString();
    }

    std::mt19937 rng_;
    QString folder_;
    MainFormSession s_;
    // How many experiment windows the actions so far should have left open.
    int expected_ = 0;
    long running_ = 0;
    QSet<QString> saved_;
    QString detail_;
    QStringList trail_;
    QString strangeMessage_;
    std::map<QString, int> captions_;
    std::map<QString, int> texts_;
    std::map<QString, int> done_;
};

}  // namespace random_session
