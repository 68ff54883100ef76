#pragma once
// A shown main window whose file dialogs answer a chosen name, with its message boxes recorded.

#include "message_recorder.h"
#include "windows/experiment_window/form_laba.h"
#include "windows/main_window/main_form.h"

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStringList>
#include <QTest>
#include <QToolButton>

#include <initializer_list>

class MainFormSession {
public:
    MainFormSession()
    {
        form.ChooseFile = [this](QFileDialog& dialog) {
            dialogsAsked << dialog.windowTitle();
            return chosen;
        };
        form.show();
    }

    QAction* Item(const char* name) const
    {
        auto* item = form.findChild<QAction*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
        if (!item)
            qFatal("no item %s", name);
        return item;
    }

    QToolButton* Button(const char* name) const
    {
        auto* button = form.findChild<QToolButton*>(QString::fromLatin1(name));
        if (!button)
            qFatal("no tool button %s", name);
        return button;
    }

    // The names among the given items and tool buttons that are enabled.
    QStringList EnabledOf(std::initializer_list<const char*> names) const
    {
        QStringList enabled;
        for (const char* name : names) {
            const bool on =
                QByteArray(name).startsWith("ToolBtn") ? Button(name)->isEnabled() : Item(name)->isEnabled();
            if (on)
                enabled << QString::fromLatin1(name);
        }
        return enabled;
    }

    teplo::TFormLaba* New()
    {
        form.ItemNewClick();
        return form.ActiveExperiment();
    }

    QStringList Captions() const
    {
        QStringList captions;
        for (const teplo::TFormLaba* window : form.ExperimentWindows())
            captions << window->windowTitle();
        return captions;
    }

    QMdiSubWindow* FrameOf(teplo::TFormLaba* window) const
    {
        for (QMdiSubWindow* frame : form.MdiArea().subWindowList())
            if (frame->widget() == window)
                return frame;
        return nullptr;
    }

    MessageRecorder messages;  // before the form: it records until the form is gone
    teplo::TMainForm form;
    QString chosen;            // what the file dialogs answer
    QStringList dialogsAsked;  // their titles
};

// The items that need an experiment window (but ItemPostProblem, which is not visible and so
// never reads as enabled).
inline const std::initializer_list<const char*> kExperimentItems = {
    "ItemSaveExper",     "ToolBtnSaveExper", "N2",           "ItemCloseExper",
    "ItemCloseAll",      "ItemReport",       "ItemRasInBuf", "ItemParamProblem",
    "ItemParamFunction", "ItemParamRaschet", "ItemRaschet",  "ToolBtnStart",
    "ToolBtnPause",      "ToolBtnStop"};

inline const std::initializer_list<const char*> kDemoButtons = {"ToolBtnStart", "ToolBtnPause", "ToolBtnStop"};
inline const std::initializer_list<const char*> kPageItems = {"ItemParamProblem", "ItemParamFunction",
                                                              "ItemParamRaschet", "ItemRaschet"};

inline void SetEntries(teplo::TFormLaba* window, std::initializer_list<std::pair<teplo::Box, const char*>> texts)
{
    for (const auto& [box, text] : texts)
        window->Entries().SetText(box, text);
}

// One tick of the window's demonstration timer, whatever its interval.
inline void Tick(teplo::TFormLaba* window) { QMetaObject::invokeMethod(&window->Timer(), "timeout"); }

// The length typed and confirmed, as the user does.
inline void TypeLength(teplo::TFormLaba* window, const QString& length)
{
    auto* edit = window->findChild<QLineEdit*>(QStringLiteral("EditL"));
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, length);
    QTest::keyClick(edit, Qt::Key_Return);
}
