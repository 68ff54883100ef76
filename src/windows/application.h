#pragma once
// The application object: the decimal separator of the user's locale, taken once at start,
// and the general error report for errors that escape a command.

#include <QApplication>
#include "windows/locale_separator.h"

#include <QLocale>

#include <exception>

namespace teplo {


// Shows the text of an error that escaped a command in a message box.
void ReportError(const std::exception& error);

// Runs a command and reports an error that escapes it. Commands are run through it, so
// that an error never unwinds through the toolkit's own frames, which are not written for
// it and lose what they hold; the application's notify stays the last resort.
template <class Command>
void RunReportingErrors(Command&& command)
{
    try {
        command();
    } catch (const std::exception& error) {
        ReportError(error);
    }
}

class Application final : public QApplication {
    Q_OBJECT

public:
    // Sets the program's decimal separator from the system locale.
    Application(int& argc, char** argv);

    // An error that escapes an event handler is reported and the program goes on.
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace teplo
