// The icon behind HICON. Internal to the platform.
#pragma once

#include <QIcon>

#include "platform/wintypes.h"

namespace platform {

class Icon {
 public:
  explicit Icon(QIcon icon) : icon(std::move(icon)) {}
  QIcon icon;
};

// The Qt icon of a handle; nullptr gives the application's icon.
QIcon IconOf(HICON icon);

}  // namespace platform
