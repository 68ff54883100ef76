#include "results/output_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace teplo {

void SaveResultFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return;
    // Qt's own reasons are English; these two are what a user can act on.
    const QString reason = QFileInfo(path).dir().exists() ? QStringLiteral("нет доступа или места на диске")
                                                          : QStringLiteral("нет такой папки");
    throw ResultWriteError(
        QStringLiteral("Не удалось записать файл «%1»: %2.").arg(QDir::toNativeSeparators(path), reason).toStdString());
}

}  // namespace teplo
