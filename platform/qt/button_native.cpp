/*
 * Creates the Qt push button behind a Button object and passes its clicks to NotifyControl.
 * CreateButtonNative stores the new wrapper in object->HWindow before it sets the title, which
 * reaches the widget through SetText once converted from code page 1252.
 */
#include "platform/qt/button_native.h"

#include "platform/qt/cp1252.h"
#include "platform/qt/window_native.h"
#include "platform/qt/window_system.h"

namespace platform {

ButtonNative::ButtonNative(Button* object, QPushButton* button, NativeWindow* parent)
    : NativeWindow(object, button, parent, object->Attr.Id) {}

QPushButton* ButtonNative::PushButton() const { return static_cast<QPushButton*>(widget.data()); }

void ButtonNative::SetText(const QString& text) {
  if (widget) PushButton()->setText(text);
}

QString ButtonNative::Text() const { return widget ? PushButton()->text() : QString(); }

ButtonNative* CreateButtonNative(Button* object) {
  if (!object->Parent) return nullptr;
  HWND parent = object->Parent->HWindow;
  QWidget* area = ClientArea(parent);
  if (!area) return nullptr;
  auto* button = new QPushButton(area);
  button->setFocusPolicy(Qt::NoFocus);
  button->setAutoDefault(false);
  button->setDefault(object->IsDefault);
  button->setGeometry(object->Attr.X, object->Attr.Y, object->Attr.W, object->Attr.H);
  auto* native = new ButtonNative(object, button, parent);
  object->HWindow = native;
  native->SetText(FromAnsi(object->Title()));
  // The lambda holds the widget and looks its wrapper up at each click, so a click that finds no
  // matching wrapper does nothing.
  QObject::connect(button, &QPushButton::clicked, button, [button] {
    if (NativeWindow* self = NativeWindow::FromWidget(button); self && self->widget == button) NotifyControl(self);
  });
  return native;
}

}  // namespace platform
