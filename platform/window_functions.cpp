// The window functions, over any native window: the window code's own and
// the dialog code's controls alike (through NativeWindow's virtuals and
// widget).
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cstring>

#include "platform/qt/client_widget.h"
#include "platform/qt/cp1252.h"
#include "platform/qt/window_native.h"
#include "platform/qt/window_system.h"
#include "platform/window.h"

using platform::AsWindowNative;
using platform::NativeWindow;

BOOL SetWindowText(HWND wnd, const char* text) {
  if (!NativeWindow::IsLive(wnd)) return FALSE;
  wnd->SetText(platform::FromAnsi(text ? text : ""));
  return TRUE;
}

int GetWindowText(HWND wnd, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // Emptied before the live check, so a dead window still leaves a terminated string.
  buffer[0] = '\0';
  if (!NativeWindow::IsLive(wnd)) return 0;
  std::string text = platform::ToAnsi(wnd->Text());
  // One byte is kept for the terminator: size 5 and "Hello!" give "Hell" and a return of 4.
  std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

BOOL MoveWindow(HWND wnd, int x, int y, int w, int h, BOOL repaint) {
  if (!NativeWindow::IsLive(wnd) || !wnd->widget) return FALSE;
  // Negative sizes become 0. Only the window code's own windows get the layout and the optional
  // repaint below; a control just has its geometry set.
  wnd->widget->setGeometry(x, y, std::max(0, w), std::max(0, h));
  if (auto* window = AsWindowNative(wnd)) {
    window->LayoutOuter();
    if (repaint) window->surface.InvalidateAll(true);
  }
  return TRUE;
}

HWND GetFocus() { return platform::FocusRecord(); }

HWND SetFocus(HWND wnd) {
  // Read before the record is overwritten, as it is the return value on both paths.
  HWND previous = GetFocus();
  if (!NativeWindow::IsLive(wnd)) {
    platform::RecordFocus(nullptr);
    return previous;
  }
  // A frame with an active document hands the focus to it, so GetFocus then reports the document
  // and not the frame.
  if (auto* client = platform::FrameClient(wnd); client && client->activeChild) wnd = client->activeChild;
  platform::RecordFocus(wnd);
  // The window code's own windows take keyboard focus in their client widget, controls in their
  // only widget.
  QWidget* target = AsWindowNative(wnd) ? AsWindowNative(wnd)->client.data() : wnd->widget.data();
  if (target) target->setFocus(Qt::OtherFocusReason);
  return previous;
}

LRESULT SendMessage(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Message msg{message, wParam, lParam, 0};
  return platform::Dispatch(wnd, msg);
}

BOOL InvalidateRect(HWND wnd, const RECT* rect, BOOL erase) {
  if (!NativeWindow::IsLive(wnd)) return FALSE;
  // QRect's corner points are inclusive while RECT's right and bottom are exclusive: {0, 0, 10, 5}
  // becomes corners (0,0) and (9,4), still 10 by 5.
  QRect part = rect ? QRect(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1)) : QRect();
  // An empty rectangle invalidates nothing; it must not reach the calls below, where a control
  // would be updated whole.
  if (rect && part.isEmpty()) return TRUE;
  if (auto* window = AsWindowNative(wnd))
    window->surface.Invalidate(part, erase);
  else if (wnd->widget)
    wnd->widget->update();
  return TRUE;
}

BOOL UpdateWindow(HWND wnd) {
  auto* window = AsWindowNative(wnd);
  // A live control reports TRUE without being painted here.
  if (!window) return NativeWindow::IsLive(wnd);
  window->PaintPending();
  return TRUE;
}

HWND GetWindow(HWND wnd, UINT relation) {
  if (!NativeWindow::IsLive(wnd) || relation != GW_CHILD) return nullptr;
  // An MDI client answers with its active child, whatever the order of its children; otherwise the
  // first live child is taken.
  if (auto* window = AsWindowNative(wnd); window && window->kind == platform::WindowNative::Kind::MDIClient &&
                                          window->activeChild)
    return window->activeChild;
  for (NativeWindow* child : wnd->children)
    if (NativeWindow::IsLive(child)) return child;
  return nullptr;
}

BOOL EnableWindow(HWND wnd, BOOL enable) {
  if (!NativeWindow::IsLive(wnd) || !wnd->widget) return FALSE;
  // The result is the former state, not success: enabling a disabled window returns TRUE, an
  // enabled one FALSE.
  BOOL wasDisabled = !wnd->widget->isEnabled();
  wnd->widget->setEnabled(enable != FALSE);
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND wnd) {
  // Qt also reports a widget as disabled while one of its ancestors is.
  return NativeWindow::IsLive(wnd) && wnd->widget && wnd->widget->isEnabled() ? TRUE : FALSE;
}

BOOL IsWindow(HWND wnd) { return NativeWindow::IsLive(wnd) ? TRUE : FALSE; }

HWND GetDlgItem(HWND parent, int id) {
  if (!NativeWindow::IsLive(parent)) return nullptr;
  // Looks at direct children only, not at their descendants.
  for (NativeWindow* child : parent->children)
    if (NativeWindow::IsLive(child) && child->id == id) return child;
  return nullptr;
}

BOOL GetClientRect(HWND wnd, RECT* rect) {
  if (!rect || !NativeWindow::IsLive(wnd)) return FALSE;
  // The origin is fixed at 0,0, so right and bottom are the area's width and height.
  QWidget* area = platform::ClientArea(wnd);
  QSize size = area ? area->size() : QSize();
  *rect = RECT{0, 0, size.width(), size.height()};
  return TRUE;
}

int GetSystemMetrics(int index) {
  // Without a screen, or for an index other than these two, the answer is 0.
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return 0;
  if (index == SM_CXSCREEN) return screen->geometry().width();
  if (index == SM_CYSCREEN) return screen->geometry().height();
  return 0;
}

Window* WindowObject(HWND wnd) { return NativeWindow::IsLive(wnd) ? wnd->object : nullptr; }
