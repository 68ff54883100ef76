#include "windows/command_line_files.h"

#include "windows/application.h"
#include "windows/main_window/main_form.h"
#include "windows/message_box.h"

#include <QFileInfo>

#include <utility>

namespace teplo {

void OpenCommandLineFiles(TMainForm& form, const QStringList& files)
{
    // Open asks its dialog for the name: the dialog answers the given one instead.
    const auto dialog = std::move(form.ChooseFile);
    for (const QString& file : files) {
        if (!QFileInfo(file).isFile()) {
            ShowMessage(&form, QStringLiteral("Ошибка"), QStringLiteral("Не найден файл эксперимента %1.").arg(file),
                        QMessageBox::Critical);
            continue;
        }
        form.ChooseFile = [file](QFileDialog&) { return file; };
        RunReportingErrors(&form, [&form] { form.ItemLoadExperClick(); });
    }
    form.ChooseFile = dialog;
}

}  // namespace teplo
