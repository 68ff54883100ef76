/*
 * Writes bytes through a temporary file that takes the target's place only on commit, and turns a
 * failure at any step into a ResultWriteError whose reason is worked out afterwards from the path.
 */
#include "results/output_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace teplo {
namespace {

// Qt's own reasons are English; these are what a user can act on.
[[noreturn]] void RaiseWhyNotWritten(const QString& path)
{
    const QFileInfo file(path);
    // The folder test comes first: a folder's parent exists too, so the second test alone would
    // blame access or space.
    RaiseWriteError(path, file.isDir()          ? QStringLiteral("это папка")
                          : file.dir().exists() ? QStringLiteral("нет доступа или места на диске")
                                                : QStringLiteral("нет такой папки"));
}

}  // namespace

void RaiseWriteError(const QString& path, const QString& reason)
{
    throw ResultWriteError(
        QStringLiteral("Не удалось записать файл «%1»: %2.").arg(QDir::toNativeSeparators(path), reason).toStdString());
}

void SaveResultFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    // The chain stops at the first failure, and a QSaveFile destroyed without a commit drops what
    // it wrote.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        RaiseWhyNotWritten(path);
}

}  // namespace teplo
