#include "windows/icons.h"

#include <QImageReader>

// Q_INIT_RESOURCE must be used outside any namespace.
static void RegisterIconResources() { Q_INIT_RESOURCE(icons); }

namespace teplo {
namespace {

const QStringList kImageList = {
    QStringLiteral("start"), QStringLiteral("pause"), QStringLiteral("stop"), QStringLiteral("new"),
    QStringLiteral("close"), QStringLiteral("help"),  QStringLiteral("save"), QStringLiteral("open"),
    QStringLiteral("exit"),  QStringLiteral("about"),
};

const QStringList kOtherPictures = {
    QStringLiteral("teplo"),     QStringLiteral("plus"), QStringLiteral("plus_act"), QStringLiteral("minus"),
    QStringLiteral("minus_act"), QStringLiteral("mult"), QStringLiteral("mult_act"), QStringLiteral("deg"),
    QStringLiteral("deg_act"),   QStringLiteral("ok"),   QStringLiteral("cancel"),   QStringLiteral("step"),
};

}  // namespace

void InitIconResources()
{
    // A function-local static is initialised once, so later calls register nothing.
    static const bool registered = (RegisterIconResources(), true);
    Q_UNUSED(registered);
}

const QStringList& IconNames()
{
    static const QStringList names = kImageList + kOtherPictures;
    return names;
}

QString ImageListName(int index) { return index >= 0 && index < kImageList.size() ? kImageList.at(index) : QString(); }

QString IconPath(const QString& name)
{
    InitIconResources();
    return QStringLiteral(":/icons/%1.svg").arg(name);
}

QIcon ResourceIcon(const QString& name) { return QIcon(IconPath(name)); }

QIcon ImageListIcon(int index)
{
    const QString name = ImageListName(index);
    return name.isEmpty() ? QIcon() : ResourceIcon(name);
}

QIcon AppIcon() { return ResourceIcon(QStringLiteral("teplo")); }

QPixmap ResourcePixmap(const QString& name, QSize size, qreal devicePixelRatio)
{
    QImageReader reader(IconPath(name));
    // The size is set before reading: 16 × 16 at ratio 2 is decoded as 32 × 32 device pixels and
    // still measures 16 × 16 logically.
    reader.setScaledSize(size * devicePixelRatio);
    QPixmap pixmap = QPixmap::fromImage(reader.read());
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

QPixmap SplashPixmap()
{
    InitIconResources();
    return QPixmap(QStringLiteral(":/icons/splash.jpg"));
}

}  // namespace teplo
