#include "windows/application.h"

#include "engine/numbers.h"
#include "windows/message_box.h"

namespace teplo {

void ReportError(const std::exception& error)
{
    ShowMessage(QApplication::activeWindow(), QStringLiteral("Ошибка"), QString::fromUtf8(error.what()),
                QMessageBox::Critical);
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    SetDecimalSeparator(LocaleDecimalSeparator(QLocale::system()));
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ReportError(error);
    }
    return false;
}

}  // namespace teplo
