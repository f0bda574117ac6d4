// The native window of a Button object: a QPushButton at pixel positions in
// its parent's client area. A click calls the parent's OnControl handler.
// It takes no keyboard focus, so commands keep their route through the
// focused window. Internal to the platform.
#pragma once

#include <QPushButton>

#include "platform/qt/native_window.h"
#include "platform/window.h"

namespace platform {

class ButtonNative : public NativeWindow {
 public:
  ButtonNative(Button* object, QPushButton* button, NativeWindow* parent);
  void SetText(const QString& text) override;
  QString Text() const override;
  QPushButton* PushButton() const;
};

// Makes the button's native window; nullptr when its parent has none.
ButtonNative* CreateButtonNative(Button* object);

}  // namespace platform
