#pragma once
// An experiment window with a stand-in for the main window, an expression dialog and its
// message boxes recorded, made afresh for every test.

#include "message_recorder.h"
#include "windows/dialogs/input_exp_form.h"
#include "windows/experiment_window/form_laba.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>
#include <vector>

// The main window as the experiment window sees it; Stop does what the main window's does to
// the window.
class FakeHost final : public teplo::LabaHost {
public:
    // The hook runs before the count and the reset, so a test sees the window as it was when the
    // stop was asked for.
    void StopDemo(teplo::TFormLaba& window) override
    {
        if (onStop)
            onStop();
        ++stops;
        window.ResetDemonstration();
    }
    // Timer and state are changed directly, because the window leaves the pause to its host.
    void PauseDemo(teplo::TFormLaba& window) override
    {
        ++pauses;
        window.Timer().stop();
        window.DemoState = teplo::kDemoPaused;
    }
    // The action belongs to the host, so the pointer holds only until Finish destroys the host,
    // which happens after the window is gone.
    QAction* StepAction() override { return &step; }
    void TickPageItem(int page) override { ticked.push_back(page); }
    // Only the latest setting is kept, while page reports and item switches are kept as a history.
    void SetDemoButtons(bool start, bool pause, bool stop) override { buttons = {start, pause, stop}; }
    int ExperimentWindowCount() const override { return windowCount; }
    void ChangeEnabledItemsWhereCloseExper(bool value) override { enabledItems.push_back(value); }
    QString ChooseResultFile(QFileDialog&) override { return {}; }
    QString StatementFile() const override { return {}; }
    // Failed attempts are counted too. On success the state is marked as saved before the window
    // gets the answer.
    bool SaveBeforeClosing(teplo::TFormLaba& window) override
    {
        ++saves;
        if (saveSucceeds)
            window.KeepSavedState();
        return saveSucceeds;
    }

    int stops = 0;
    int pauses = 0;
    QAction step{QStringLiteral("Шаг")};
    // Empty by default, and tested before the call because calling an empty std::function throws.
    std::function<void()> onStop;
    std::vector<int> ticked;
    std::array<bool, 3> buttons{};
    int windowCount = 1;
    std::vector<bool> enabledItems;
    int saves = 0;
    bool saveSucceeds = true;
};

template <typename T = QWidget>
T* Control(const QWidget& window, const char* name)
{
    // The search goes through all levels and needs both name and type to match. A miss ends the
    // whole run, so callers need not test for null.
    T* control = window.findChild<T*>(QString::fromLatin1(name));
    if (!control)
        qFatal("no control %s", name);
    return control;
}

// the recorder.
class AtEachMessage {
public:
    explicit AtEachMessage(std::function<void()> check) : check_(std::move(check))
    {
        // Setting an empty handler first is a way to get hold of the present one, so forward_ is
        // filled before the new handler can be called.
        forward_ = teplo::SetMessageHandler({});
        teplo::SetMessageHandler([this](QWidget* owner, const QString& caption, const QString& text,
                                        QMessageBox::Icon icon, QMessageBox::StandardButtons buttons) {
            // The check runs before the message is passed on, so what it sees is the state at the
            // moment the box would open.
            check_();
            return forward_(owner, caption, text, icon, buttons);
        });
    }
    // Puts the former handler back. Nested watchers must therefore end in the reverse order of
    // their making, as local variables do.
    ~AtEachMessage() { teplo::SetMessageHandler(std::move(forward_)); }
    // The installed handler holds this object's address, so a copy would leave it pointing at the
    // wrong one.
    AtEachMessage(const AtEachMessage&) = delete;
    AtEachMessage& operator=(const AtEachMessage&) = delete;

private:
    std::function<void()> check_;
    teplo::MessageHandler forward_;
};

// Notes whether the timer was off whenever a message box was shown, so that no tick could run
// inside the box.
class TimerAtMessages {
public:
    explicit TimerAtMessages(const QTimer& timer)
        : check_([this, &timer] { alwaysOff = alwaysOff && !timer.isActive(); })
    {
    }

    // Stays true when no message comes at all, so a test has to check the number of messages as
    // well. It stands before check_ so that it is ready before the handler is installed.
    bool alwaysOff = true;

private:
    AtEachMessage check_;
};

// The test classes call Start from init() and Finish from cleanup().
class FormLabaFixture {
protected:
    std::unique_ptr<MessageRecorder> recorder;
    std::unique_ptr<FakeHost> host;
    std::unique_ptr<teplo::TInputExpForm> dialog;
    std::unique_ptr<teplo::TFormLaba> window;

    void Start()
    {
        // The recorder exists before the window, so that messages shown during creation are not
        // missed.
        recorder = std::make_unique<MessageRecorder>();
        host = std::make_unique<FakeHost>();
        dialog = std::make_unique<teplo::TInputExpForm>();
        window = std::make_unique<teplo::TFormLaba>(*host, dialog.get());
    }

    void Finish()
    {
        // The window refers to the host and the dialog, so it has to go first.
        window.reset();
        dialog.reset();
        host.reset();
        recorder.reset();
    }

    QLineEdit* Edit(const char* name) const { return Control<QLineEdit>(*window, name); }
    QComboBox* Combo(const char* name) const { return Control<QComboBox>(*window, name); }
    // Asks whether the control itself was hidden. isVisible would also be false for a control on a
    // page that is not in front.
    bool Shown(const char* name) const { return !Control(*window, name)->isHidden(); }

    // Shown and active, then prepared as the main window's New does.
    void ShowLikeNew()
    {
        window->show();
        window->activateWindow();
        // Focus checks need an active window. A failure here leaves only this helper, not the test
        // that called it.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        window->ComboBoxLeftChange();
        window->ComboBoxRightChange();
        window->EditaaKeyPress(teplo::Sender::None());
        window->KeepSavedState();
        // Drops the messages of the preparation, so tests count from none. ParamsChanged stays
        // set.
        recorder->Clear();
    }

    // Works for line edits and editable combo boxes only. The text goes in key by key and is not
    // yet taken; moving the focus here may first set off the check of the box left behind.
    void Type(QWidget* control, const QString& text)
    {
        control->setFocus(Qt::TabFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            edit->clear();
        else
            qobject_cast<QComboBox*>(control)->clearEditText();
        QTest::keyClicks(control, text);
    }

    void Enter(QWidget* control) { QTest::keyClick(control, Qt::Key_Return); }

    void ClickTab(int index)
    {
        // A real click on the tab sets off the page reaction, which ShowPage does not.
        QTabBar* bar = window->PageControl().tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }
};
