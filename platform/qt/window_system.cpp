/*
 * Carries commands and messages to window objects and runs the creation and destruction of window
 * trees. A window is created under a live parent, set up, then shown; destruction takes children
 * from last to first before the window itself. Handlers may destroy windows while they run, so
 * handles are tested with IsLive and handlers are copied before the call.
 */
#include "platform/qt/window_system.h"

#include <algorithm>

#include "platform/qt/button_native.h"
#include "platform/qt/scroll_bar.h"
#include "platform/qt/window_native.h"

namespace platform {
namespace {

HWND focusRecord = nullptr;

// A window counts as within itself.
bool Within(HWND wnd, HWND ancestor) {
  for (NativeWindow* n = wnd; n; n = n->parent)
    if (n == ancestor) return true;
  return false;
}

bool IsTopLevel(WindowNative* w) {
  return w->kind == WindowNative::Kind::Frame || w->kind == WindowNative::Kind::TopLevel;
}

}  // namespace

HWND FocusRecord() { return NativeWindow::IsLive(focusRecord) ? focusRecord : nullptr; }
void RecordFocus(HWND wnd) { focusRecord = wnd; }

void RouteCommand(HWND target, int id) {
  if (!NativeWindow::IsLive(target)) return;
  HWND focus = FocusRecord();
  // Focus outside target is ignored. The climb does not stop at target but goes on to the
  // outermost parent until a handler is found.
  HWND start = focus && Within(focus, target) ? focus : target;
  for (NativeWindow* n = start; n; n = n->parent) {
    if (!n->object) continue;
    if (const auto* handler = n->object->FindCommandHandler(id)) {
      auto call = *handler;  // the handler may destroy its window
      call();
      return;
    }
  }
}

void NotifyControl(HWND control) {
  if (!NativeWindow::IsLive(control) || !control->parent || !control->parent->object) return;
  if (const auto* handler = control->parent->object->FindControlHandler(control->id)) {
    auto call = *handler;
    call();
  }
}

LRESULT Dispatch(HWND wnd, Message& msg) {
  if (!NativeWindow::IsLive(wnd) || !wnd->object) return 0;
  // A window being destroyed gets no more messages; the sender sees 0.
  if (auto* w = dynamic_cast<WindowNative*>(wnd); w && w->dying) return 0;
  Window* object = wnd->object;
  if (const auto* handler = object->FindMessageHandler(msg.message)) {
    auto call = *handler;
    call(msg);
  } else {
    object->DefaultProcessing(msg);
  }
  return msg.result;
}

bool CreateWindowTree(Window* object) {
  if (!object) return false;
  // A second call for a window that already exists succeeds without running SetupWindow again.
  if (NativeWindow::IsLive(object->HWindow)) return true;
  if (object->Parent && !NativeWindow::IsLive(object->Parent->HWindow)) return false;
  NativeWindow* native = nullptr;
  WindowNative* window = nullptr;
  if (auto* button = dynamic_cast<Button*>(object)) {
    native = CreateButtonNative(button);
  } else {
    window = CreateWindowNative(object);
    native = window;
  }
  if (!native) return false;
  if (window) AttachScrollBar(window);
  object->SetupWindow();
  // SetupWindow can run code that destroys this very window, so it is tested before being touched
  // again.
  if (!NativeWindow::IsLive(native) || !native->widget) return false;
  bool topLevel = window && IsTopLevel(window);
  // An MDI child is shown whatever its WS_VISIBLE bit says, and before the client takes it in.
  if (window && window->kind == WindowNative::Kind::MDIChild) {
    native->widget->show();
    if (auto* client = AsWindowNative(native->parent)) MdiAdd(client, window);
  } else if (!topLevel && (object->Attr.Style & WS_VISIBLE)) {
    native->widget->show();
  } else if (topLevel && (object->Attr.Style & WS_VISIBLE)) {
    native->widget->show();
  }
  return true;
}

void PaintTree(HWND wnd) {
  if (!NativeWindow::IsLive(wnd) || !wnd->widget || !wnd->widget->isVisible()) return;
  if (auto* window = AsWindowNative(wnd)) window->PaintPending();
  // Painting may change the child list, so a copy is walked; PaintTree skips entries that have
  // died meanwhile.
  std::vector<NativeWindow*> kids = wnd->children;
  for (NativeWindow* kid : kids) PaintTree(kid);
}

void DestroyWindowObject(Window* object) {
  // Destroying one child may take others with it. The copy keeps the loop steady, and the search
  // in the current list skips those gone without dereferencing them.
  std::vector<Window*> kids = object->Children;
  for (auto it = kids.rbegin(); it != kids.rend(); ++it)
    if (std::find(object->Children.begin(), object->Children.end(), *it) != object->Children.end())
      DestroyWindowObject(*it);
  if (NativeWindow::IsLive(object->HWindow)) DestroyNative(object->HWindow);
  delete object;
}

void DestroyNative(NativeWindow* wnd) {
  if (!NativeWindow::IsLive(wnd)) return;
  auto* window = dynamic_cast<WindowNative*>(wnd);
  if (window) {
    // Stops a second entry for the same window while its children are still being destroyed.
    if (window->dying) return;
    window->dying = true;
  }
  std::vector<NativeWindow*> kids = wnd->children;
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    NativeWindow* kid = *it;
    if (!NativeWindow::IsLive(kid)) continue;
    // A child whose object still points back to it is destroyed along with that object. The object
    // of wnd itself survives, with HWindow cleared.
    if (kid->object && kid->object->HWindow == kid)
      DestroyWindowObject(kid->object);
    else
      DestroyNative(kid);
  }
  if (window && window->kind == WindowNative::Kind::MDIChild)
    if (auto* client = AsWindowNative(wnd->parent)) MdiRemove(client, window);
  if (FocusRecord() == wnd) RecordFocus(nullptr);
  // Both pointers are taken out before wnd is deleted. The widget goes by deleteLater, since this
  // may run inside one of its own events.
  Window* object = wnd->object;
  QWidget* widget = wnd->widget;
  if (widget) widget->hide();
  delete wnd;
  if (widget) widget->deleteLater();
  if (object) {
    object->HWindow = nullptr;
    WindowDestroyed(object);
  }
}

}  // namespace platform
