#pragma once
// Where a window goes on its screen.

#include <QRect>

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

}  // namespace teplo
