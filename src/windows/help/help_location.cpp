#include "windows/help/help_location.h"

#include "statement/statement_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace teplo {

QStringList HelpFolderCandidates()
{
    const QString name = QString::fromLatin1(kHelpFolderName);
    const QString folder = QCoreApplication::applicationDirPath();
    const QDir program(folder);
    const QDir installed(QFile::decodeName(InstalledDataFolder(QFile::encodeName(folder).toStdString()).c_str()));
    return {
        QDir::current().filePath(name),
        program.filePath(name),
        program.filePath(QStringLiteral("../") + name),
        installed.filePath(name),
        program.filePath(QStringLiteral("../../../") + name),
    };
}

QString FindHelpFolder(const QStringList& candidates)
{
    for (const QString& folder : candidates) {
        const QFileInfo index(QDir(folder).filePath(QString::fromLatin1(kHelpIndexPage)));
        // The canonical path drops links and parent steps: /opt/app/bin/../help becomes
        // /opt/app/help.
        if (index.isFile())
            return index.absoluteDir().canonicalPath();
    }
    return QString();
}

}  // namespace teplo
