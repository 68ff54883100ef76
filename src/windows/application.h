#pragma once
// The application object: the decimal separator of the user's locale, taken once at start,
// Qt's own Russian texts, and the general error report for errors that escape a command.

#include "base/locale_separator.h"
#include <QApplication>

#include <QLocale>
#include <QString>
#include <QTranslator>

#include <exception>
#include <utility>

namespace teplo {

// Shows the text of an error that escaped a command in a message box owned by `owner`, by
// default the active window.
void ReportError(const std::exception& error, QWidget* owner = nullptr);

// Runs a command and reports an error that escapes it, in a box owned by the command's window
// (the active window when none is given). Commands are run through it, so that an error never
// unwinds through the toolkit's own frames, which are not written for it and lose what they
// hold; the application's notify stays the last resort.
template <class Command>
void RunReportingErrors(QWidget* owner, Command&& command)
{
    try {
        command();
    } catch (const std::exception& error) {
        ReportError(error, owner);
    }
}

template <class Command>
void RunReportingErrors(Command&& command)
{
    RunReportingErrors(nullptr, std::forward<Command>(command));
}

// Where Qt's own Russian translation (qtbase_ru.qm) is looked for: Qt's translations folder.
QString QtTranslationsFolder();

class Application final : public QApplication {
    Q_OBJECT

public:
    // Sets the program's decimal separator from the system locale and installs Qt's Russian
    // texts (file dialogs, context menus, standard buttons): the program speaks Russian
    // whatever the locale. Without the translation file Qt's texts stay English.
    Application(int& argc, char** argv);

    // Whether Qt's Russian translation was found and installed.
    bool QtTranslated() const { return qtTranslated_; }

    // An error that escapes an event handler is reported and the program goes on.
    bool notify(QObject* receiver, QEvent* event) override;

private:
    QTranslator qtTranslator_;
    bool qtTranslated_ = false;
};

}  // namespace teplo
