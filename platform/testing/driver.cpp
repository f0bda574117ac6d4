// Test views of windows: geometry, scroll state, titles, the draw log and
// the image as it shows.
#include <QApplication>
#include <QCursor>
#include <QLayout>
#include <QMainWindow>

#include "platform/application.h"
#include "platform/qt/cp1252.h"
#include "platform/qt/window_native.h"
#include "platform/qt/window_system.h"
#include "platform/testing/driver.h"

namespace platform::test {
namespace {

// Lets a test look at windows from outside: geometry, scroll position, title, pixels and the draw
// log. Before an image or log is read, PaintPending brings the window's surface up to date, so the
// result includes drawing that was still waiting. A handle that lacks what is asked for gives
// zero, false or an empty value. SetClientSize is the one function here meant to change a window.
Scroller* ScrollerOf(HWND wnd) {
  Window* object = WindowObject(wnd);
  return object ? object->AttachedScroller : nullptr;
}

// The window's image as it shows: painted windows from their image,
// controls and dialogs as their widget draws itself.
QImage ShownImage(HWND wnd) {
  if (auto* window = AsWindowNative(wnd)) {
    window->PaintPending();
    return window->surface.Image();
  }
  if (NativeWindow::IsLive(wnd) && wnd->widget) return wnd->widget->grab().toImage();
  return QImage();
}

}  // namespace

// Only the outer widget can be resized, so the size of what surrounds the client area is measured
// and added. With an outer height of 480 and a client height of 450, asking for 300 resizes the
// outer widget to 330.
void SetClientSize(HWND wnd, int w, int h) {
  if (!NativeWindow::IsLive(wnd) || !wnd->widget) return;
  QWidget* top = wnd->widget;
  QWidget* area = ClientArea(wnd);
  if (top->layout()) top->layout()->activate();
  QSize extra = area && area != top ? top->size() - area->size() : QSize(0, 0);
  // Before the window is shown the difference between the two sizes is not used; the second pass
  // measures it again.
  if (area && area != top && !top->isVisible()) extra = QSize(0, 0);
  top->resize(w + extra.width(), h + extra.height());
  if (top->layout()) top->layout()->activate();
  ProcessEvents();
  // A second pass once the layout has settled (the menu bar's height).
  if (area && area->size() != QSize(w, h)) {
    extra = top->size() - area->size();
    top->resize(w + extra.width(), h + extra.height());
    if (top->layout()) top->layout()->activate();
    ProcessEvents();
  }
}

RECT WindowRect(HWND wnd) {
  if (!NativeWindow::IsLive(wnd) || !wnd->widget) return RECT{};
  QRect g = wnd->widget->geometry();
  // Right and bottom lie one past the last pixel, as is usual for a RECT. QRect::right() would be
  // one less: left 10 and width 100 give 110 here, not 109.
  return RECT{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

long ScrollPos(HWND wnd) {
  Scroller* s = ScrollerOf(wnd);
  return s ? s->YPos : 0;
}

long ScrollRange(HWND wnd) {
  Scroller* s = ScrollerOf(wnd);
  return s ? s->YRange : 0;
}

bool IsVisible(HWND wnd) { return NativeWindow::IsLive(wnd) && wnd->widget && wnd->widget->isVisible(); }

bool IsMaximized(HWND wnd) {
  auto* window = AsWindowNative(wnd);
  if (!window) return false;
  // For an MDI child the flag is kept by the parent client window, so all children of one client
  // give the same answer.
  if (window->kind == WindowNative::Kind::MDIChild) {
    auto* client = AsWindowNative(window->parent);
    return client && client->maximized;
  }
  return window->widget && window->widget->isMaximized();
}

std::string WindowTitle(HWND wnd) { return NativeWindow::IsLive(wnd) ? ToAnsi(wnd->Text()) : std::string(); }

bool CursorIsWait() {
  // Looks only at the application-wide override cursor; a cursor set on a single widget does not
  // count.
  const QCursor* cursor = QGuiApplication::overrideCursor();
  return cursor && cursor->shape() == Qt::WaitCursor;
}

std::vector<Drawn> DrawLog(HWND wnd) {
  // Queued events run first, since they may invalidate parts of the window that PaintPending then
  // draws.
  ProcessEvents();
  auto* window = AsWindowNative(wnd);
  if (!window) return {};
  window->PaintPending();
  return window->surface.Log();
}

bool SaveImage(HWND wnd, const std::string& path) {
  QImage image = ShownImage(wnd);
  return !image.isNull() && image.save(QString::fromStdString(path), "PNG");
}

unsigned PixelAt(HWND wnd, int x, int y) {
  QImage image = ShownImage(wnd);
  qreal ratio = image.devicePixelRatio();
  // x and y are logical pixels, while the image is in device pixels: at a ratio of 2, (10, 5)
  // reads pixel (20, 10).
  QPoint p(static_cast<int>(x * ratio), static_cast<int>(y * ratio));
  if (image.isNull() || !image.rect().contains(p)) return 0;
  // The mask drops alpha and leaves 0xRRGGBB. Black is therefore 0 as well, the same as a point
  // outside the image.
  return image.pixel(p) & 0xFFFFFFu;
}

bool HoldsImage(HWND wnd) {
  ProcessEvents();
  auto* window = AsWindowNative(wnd);
  if (!window) return false;
  window->PaintPending();
  return window->surface.HasImage();
}

}  // namespace platform::test
