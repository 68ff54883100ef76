#include "results/output_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace teplo {
namespace {

// Qt's own reasons are English; these are what a user can act on.
[[noreturn]] void RaiseWriteError(const QString& path)
{
    const QFileInfo file(path);
    const QString reason = file.isDir()          ? QStringLiteral("это папка")
                           : file.dir().exists() ? QStringLiteral("нет доступа или места на диске")
                                                 : QStringLiteral("нет такой папки");
    throw ResultWriteError(
        QStringLiteral("Не удалось записать файл «%1»: %2.").arg(QDir::toNativeSeparators(path), reason).toStdString());
}

}  // namespace

void SaveResultFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        RaiseWriteError(path);
}

}  // namespace teplo
