#pragma once
// Where a window goes on its screen.

#include <QRect>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace teplo {

// The place moved within the room as far as it goes, its top left corner (the title bar) last,
// so that it stays in reach when the place is larger than the room.
inline QRect KeptWithin(QRect place, const QRect& room)
{
    place.moveRight(std::min(place.right(), room.right()));
    place.moveBottom(std::min(place.bottom(), room.bottom()));
    place.moveLeft(std::max(place.left(), room.left()));
    place.moveTop(std::max(place.top(), room.top()));
    return place;
}

// A window of its own at the right of the widget on its screen where there is room, else over
// it a little down.
inline void PlaceBeside(QWidget& window, const QWidget& widget, int gap)
{
    const QRect beside(widget.mapToGlobal(QPoint(0, 0)), widget.size());
    const QRect screen = widget.screen()->availableGeometry();
    QRect place(QPoint(beside.right() + gap, beside.top()), window.frameGeometry().size());
    if (!screen.contains(place))
        place.moveTopLeft(beside.topLeft() + QPoint(4 * gap, 4 * gap));
    window.move(KeptWithin(place, screen).topLeft());
}

}  // namespace teplo
