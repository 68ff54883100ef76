#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>
#include <memory>

namespace teplo {

// Every message box of the program goes through ShowMessage, so tests can
// record what would be shown instead of blocking on a modal box.
using MessageHandler =
    std::function<QMessageBox::StandardButton(QWidget* owner, const QString& caption, const QString& text,
                                              QMessageBox::Icon icon, QMessageBox::StandardButtons buttons)>;

QMessageBox::StandardButton ShowMessage(QWidget* owner, const QString& caption, const QString& text,
                                        QMessageBox::Icon icon = QMessageBox::Warning,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok);

// Replaces the modal box; an empty handler restores it. Returns the previous one.
MessageHandler SetMessageHandler(MessageHandler handler);

// The box ShowMessage shows: a dialog owned by `owner` (by the active window when there is
// none), without minimise and maximise buttons, placed over the owner when it shows, and wide
// enough that the text breaks only at its own line breaks.
std::unique_ptr<QMessageBox> NewMessageBox(QWidget* owner, const QString& caption, const QString& text,
                                           QMessageBox::Icon icon, QMessageBox::StandardButtons buttons);

}  // namespace teplo
