#include "windows/message_box.h"

#include "windows/screen_room.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QScreen>
#include <QShowEvent>

#include <algorithm>
#include <cmath>

namespace teplo {
namespace {

MessageHandler& CurrentHandler()
{
    static MessageHandler handler;
    return handler;
}

constexpr Qt::WindowFlags kBoxFlags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                                      Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// The toolkit centres a box on the top-level window; the owner may be a window inside it.
class OwnedMessageBox final : public QMessageBox {
public:
    OwnedMessageBox(QWidget* owner, const QString& caption, const QString& text, Icon icon, StandardButtons buttons)
        : QMessageBox(icon, caption, text, buttons, owner, kBoxFlags)
    {
        // The box wraps a text wider than its own limit; a line as wide as the label's least
        // width is never wrapped, so the text keeps its own line breaks. The wrapping lays the
        // text out in fractions of a pixel: the width is rounded up, with a pixel to spare.
        if (auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            const QFontMetricsF metrics(label->font());
            qreal widest = 0;
            for (const QString& line : text.split(QLatin1Char('\n')))
                widest = std::max(widest, metrics.horizontalAdvance(line));
            label->setMinimumWidth(static_cast<int>(std::ceil(widest)) + 2 * label->margin() + 2);
        }
    }

protected:
    // The box has its own size only now.
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        if (QWidget* owner = parentWidget(); owner && !event->spontaneous()) {
            QRect place(QPoint(0, 0), frameGeometry().size());
            place.moveCenter(owner->mapToGlobal(owner->rect().center()));
            const QRect screen = owner->screen()->availableGeometry();
            move(KeptWithin(place, screen).topLeft() + (pos() - frameGeometry().topLeft()));
        }
    }
};

}  // namespace

std::unique_ptr<QMessageBox> NewMessageBox(QWidget* owner, const QString& caption, const QString& text,
                                           QMessageBox::Icon icon, QMessageBox::StandardButtons buttons)
{
    return std::make_unique<OwnedMessageBox>(owner ? owner : QApplication::activeWindow(), caption, text, icon,
                                             buttons);
}

QMessageBox::StandardButton ShowMessage(QWidget* owner, const QString& caption, const QString& text,
                                        QMessageBox::Icon icon, QMessageBox::StandardButtons buttons)
{
    if (const MessageHandler& handler = CurrentHandler())
        return handler(owner, caption, text, icon, buttons);
    return static_cast<QMessageBox::StandardButton>(NewMessageBox(owner, caption, text, icon, buttons)->exec());
}

MessageHandler SetMessageHandler(MessageHandler handler)
{
    MessageHandler previous = std::move(CurrentHandler());
    CurrentHandler() = std::move(handler);
    return previous;
}

}  // namespace teplo
