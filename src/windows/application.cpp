#include "windows/application.h"

#include "engine/numbers.h"
#include "windows/message_box.h"

#include <QLibraryInfo>

namespace teplo {

void ReportError(const std::exception& error, QWidget* owner)
{
    ShowMessage(owner ? owner : QApplication::activeWindow(), QStringLiteral("Ошибка"), QString::fromUtf8(error.what()),
                QMessageBox::Critical);
}

QString QtTranslationsFolder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    SetDecimalSeparator(LocaleDecimalSeparator(QLocale::system()));
    // The translator is installed only if its file loaded, so the flag is true only when both
    // steps succeed.
    qtTranslated_ = qtTranslator_.load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                                       QStringLiteral("_"), QtTranslationsFolder()) &&
                    installTranslator(&qtTranslator_);
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ReportError(error);
    }
    // The event that failed counts as not handled.
    return false;
}

}  // namespace teplo
