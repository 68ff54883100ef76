#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>

namespace teplo {

// The program's pictures live in the resource ":/icons/<name>.svg". The library is
// static, so its resources must be registered by a call; every function below does it.
void InitIconResources();

// The names of all pictures: the image list of the menu and the tool bar, the
// application icon, the operation signs and the dialog buttons, the splash picture.
const QStringList& IconNames();

// Image list of the menu and the tool bar, by index: 0 start, 1 pause, 2 stop,
// 3 new, 4 close, 5 help, 6 save, 7 open, 8 exit, 9 about.
inline constexpr int kImageListCount = 10;
QString ImageListName(int index);  // empty outside 0 .. kImageListCount - 1

QString IconPath(const QString& name);  // ":/icons/<name>.svg"
QIcon ResourceIcon(const QString& name);
QIcon ImageListIcon(int index);
QIcon AppIcon();  // the rod with a temperature curve

// Renders a picture at the given logical size, sharp at the device pixel ratio.
QPixmap ResourcePixmap(const QString& name, QSize size, qreal devicePixelRatio = 1.0);

// The splash picture: a JPEG of the program's own chart, 266 × 200.
QPixmap SplashPixmap();

}  // namespace teplo
