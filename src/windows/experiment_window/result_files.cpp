#include "windows/experiment_window/result_files.h"

#include "form/validation.h"
#include "results/output_file.h"
#include "windows/experiment_window/form_laba.h"
#include "windows/message_box.h"

#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>

#include <algorithm>

namespace teplo {
namespace {

// The suffix of the first pattern of a filter: "png" of "Рисунок PNG (*.png)".
QString FilterSuffix(const QString& filter)
{
    const qsizetype dot = filter.indexOf(QStringLiteral("*."));
    // For "(*.png *.jpg)" the text after the first "*." is "png *.jpg)"; cutting at the bracket
    // and then at the space leaves "png".
    return dot < 0 ? QString() : filter.mid(dot + 2).section(QLatin1Char(')'), 0, 0).section(QLatin1Char(' '), 0, 0);
}

QFileDialog* NewSaveDialog(QWidget* parent, const ResultDialog& kind)
{
    auto* dialog = new QFileDialog(parent, QString::fromUtf8(kind.title));
    dialog->setObjectName(QString::fromLatin1(kind.name));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters(kind.filters);
    // Set by hand for the first filter, because filterSelected comes only with a later choice.
    dialog->setDefaultSuffix(FilterSuffix(kind.filters.front()));
    // A name typed without a suffix takes that of the file type chosen.
    QObject::connect(dialog, &QFileDialog::filterSelected, dialog,
                     [dialog](const QString& filter) { dialog->setDefaultSuffix(FilterSuffix(filter)); });
    return dialog;
}

}  // namespace

ResultDialog PictureDialog(const char* name, const char* title)
{
    return {name, title, {QStringLiteral("Рисунок PNG (*.png)"), QStringLiteral("Рисунок SVG (*.svg)")}};
}

ResultDialog CsvDialog(const char* name, const char* title)
{
    return {name, title, {QStringLiteral("Таблица CSV (*.csv)")}};
}

QString ResultFiles::AskFileName(QFileDialog*& dialog, const ResultDialog& kind, const QString& proposal)
{
    // The caller's pointer is filled on first use and reused afterwards, so a different kind
    // passed later has no effect. The owner, as Qt parent, deletes the dialog.
    if (!dialog)
        dialog = NewSaveDialog(&owner_, kind);
    dialog->selectFile(proposal);
    QString chosen = host_.ChooseResultFile(*dialog);
    // With the PNG type chosen "map" becomes "map.png", while "run.2" already counts as having the
    // suffix "2" and stays as it is.
    if (!chosen.isEmpty() && QFileInfo(chosen).suffix().isEmpty())
        chosen += QLatin1Char('.') + dialog->defaultSuffix();
    return chosen;
}

void ResultFiles::SavePictureAs(QFileDialog*& dialog, const ResultDialog& kind, const QString& proposal, QSize size,
                                double shownRatio, const DrawPicture& draw)
{
    const QString path = AskFileName(dialog, kind, proposal);
    // A screen ratio of 1.25 is raised to 2; a ratio of 3 is kept.
    if (!path.isEmpty())
        Writing([&] { SavePicture(path, size, std::max(kLeastPictureRatio, shownRatio), draw); });
}

void ResultFiles::SaveTextAs(QFileDialog*& dialog, const ResultDialog& kind, const QString& proposal,
                             const std::function<std::string()>& text)
{
    const QString path = AskFileName(dialog, kind, proposal);
    // The text is built inside the wrapper, so a ResultWriteError thrown while making it is shown
    // as well.
    if (!path.isEmpty())
        Writing([&] { SaveResultFile(path, QByteArray::fromStdString(text())); });
}

void ResultFiles::CopyPicture(QSize size, double shownRatio, const DrawPicture& draw)
{
    QGuiApplication::clipboard()->setImage(PictureImage(size, shownRatio, draw));
}

void ResultFiles::Writing(const std::function<void()>& write) const
{
    // Other exception types pass through to the caller.
    try {
        write();
    } catch (const ResultWriteError& error) {
        ShowMessage(&owner_, QString::fromUtf8(kCaptionError), QString::fromUtf8(error.what()), QMessageBox::Warning);
    }
}

}  // namespace teplo
