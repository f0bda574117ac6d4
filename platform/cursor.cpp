// The arrow and wait cursors; SetCursor sets the one cursor of the whole
// application (an override cursor while it is not the arrow).
#include <QCursor>
#include <QGuiApplication>

#include "platform/qt/cursor_impl.h"
#include "platform/services.h"

namespace {

platform::Cursor* Arrow() {
  static platform::Cursor arrow(IDC_ARROW, Qt::ArrowCursor);
  return &arrow;
}

platform::Cursor* Wait() {
  static platform::Cursor wait(IDC_WAIT, Qt::WaitCursor);
  return &wait;
}

HCURSOR current = nullptr;

}  // namespace

HCURSOR LoadCursor(void*, int id) {
  if (id == IDC_ARROW) return Arrow();
  if (id == IDC_WAIT) return Wait();
  return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR previous = current ? current : Arrow();
  current = cursor ? cursor : Arrow();
  while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
  if (current->shape != Qt::ArrowCursor) QGuiApplication::setOverrideCursor(QCursor(current->shape));
  return previous;
}

namespace platform {

Qt::CursorShape CursorShape(HCURSOR cursor) { return cursor ? cursor->shape : Qt::ArrowCursor; }

}  // namespace platform
