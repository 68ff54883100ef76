/*
 * Lists the folders where the help may lie, from the working folder and the program's own, and
 * picks the first whose entry page is a regular file.
 */
#include "windows/help/help_location.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace teplo {

QStringList HelpFolderCandidates()
{
    const QString name = QString::fromLatin1(kHelpFolderName);
    const QDir program(QCoreApplication::applicationDirPath());
    return {
        QDir::current().filePath(name),
        program.filePath(name),
        program.filePath(QStringLiteral("../") + name),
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
