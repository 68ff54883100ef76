#include "windows/dialogs/splash_form.h"

#include "windows/icons.h"
#include "windows/screen_room.h"
#include "windows/sunken_panel.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

namespace teplo {
namespace {

constexpr int kSplashMilliseconds = 5000;
constexpr QSize kPictureSize(266, 200);
constexpr QPoint kTextPlace(160, 8);
constexpr int kTextMargin = 4;
const QColor kTextColour(20, 40, 90);

}  // namespace

TFormSplash::TFormSplash(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), timer_(new QTimer(this))
{
    setObjectName(QStringLiteral("FormSplash"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The picture plus a 3-pixel rim on each side: 266 + 2·3 = 272 and 200 + 2·3 = 206.
    setFixedSize(272, 206);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    SetSunkenPanelFrame(*panel);
    panel->setGeometry(rect());

    // Clicks on the picture and the text are left to the window: labels do not take them.
    auto* image = new QLabel(panel);
    image->setObjectName(QStringLiteral("Image"));
    image->setGeometry(QRect(QPoint(3, 3), kPictureSize));
    image->setPixmap(SplashPixmap());

    // Dark on the light picture, and wrapped at the picture's right edge so nothing is cut.
    auto* label = new QLabel(QStringLiteral("Здесь будет Splash"), panel);
    label->setObjectName(QStringLiteral("Label1"));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, kTextColour);
    label->setPalette(palette);
    QFont font = label->font();
    font.setPixelSize(12);
    font.setBold(true);
    label->setFont(font);
    label->setWordWrap(true);
    // Image and label share the panel as parent, so their coordinates compare directly: the
    // picture's right edge is 3 + 266 - 1 = 268, which leaves 268 - 4 - 160 = 104 pixels for the
    // text.
    const int width = image->geometry().right() - kTextMargin - kTextPlace.x();
    label->setGeometry(QRect(kTextPlace, QSize(width, label->heightForWidth(width))));

    timer_->setObjectName(QStringLiteral("Timer"));
    timer_->setInterval(kSplashMilliseconds);
    connect(timer_, &QTimer::timeout, this, &TFormSplash::FormClick);
    timer_->start();
    // The filter is installed only with a parent, which is why eventFilter may use parentWidget()
    // without a check.
    if (parent)
        parent->window()->installEventFilter(this);
}

void TFormSplash::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Centre();
}

bool TFormSplash::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget()->window() && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        Centre();
    return QDialog::eventFilter(watched, event);
}

// Kept on the screen, also when the window lies partly beyond it.
void TFormSplash::Centre()
{
    if (!parentWidget())
        return;
    const QWidget* over = parentWidget()->window();
    // The frame's rectangle is used because move() places a top-level window by its frame, not by
    // its contents.
    QRect place = frameGeometry();
    place.moveCenter(over->frameGeometry().center());
    if (const QScreen* screen = over->screen())
        place = KeptWithin(place, screen->availableGeometry());
    move(place.topLeft());
}

void TFormSplash::FormClick() { close(); }

void TFormSplash::FormKeyPress(const QString& typed)
{
    // Keys that yield no text, such as Shift alone, leave the splash open.
    if (!typed.isEmpty())
        close();
}

void TFormSplash::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    FormClick();
}

void TFormSplash::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    FormKeyPress(event->text());
}

void TFormSplash::closeEvent(QCloseEvent* event)
{
    FormClose();
    QDialog::closeEvent(event);
}

void TFormSplash::FormClose() { timer_->stop(); }

void ShowSplash(QWidget* over)
{
    auto* splash = new TFormSplash(over);
    splash->exec();  // destroys the splash as it ends, since it is deleted on close
}

}  // namespace teplo
