// The cursor behind HCURSOR. Internal to the platform.
#pragma once

#include <Qt>

#include "platform/wintypes.h"

namespace platform {

class Cursor {
 public:
  Cursor(int id, Qt::CursorShape shape) : id(id), shape(shape) {}
  int id;
  Qt::CursorShape shape;
};

// The shape of a class cursor; nullptr is the arrow.
Qt::CursorShape CursorShape(HCURSOR cursor);

}  // namespace platform
