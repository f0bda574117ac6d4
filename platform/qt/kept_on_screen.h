// A window's rectangle moved, as little as it takes, to lie on the screen's
// room: its right and bottom edges first, then its left and top, so that a
// window larger than the room shows its top left corner. Internal to the
// platform.
#pragma once

#include <QRect>

#include <algorithm>

namespace platform {

inline QRect KeptOnScreen(QRect rect, const QRect& room) {
  rect.moveRight(std::min(rect.right(), room.right()));
  rect.moveBottom(std::min(rect.bottom(), room.bottom()));
  rect.moveLeft(std::max(rect.left(), room.left()));
  rect.moveTop(std::max(rect.top(), room.top()));
  return rect;
}

}  // namespace platform
