/*
 * Builds the widgets behind a window object and keeps the two sides in step. CreateWindowNative
 * sorts the object into a kind, finds the widget it goes in, makes an outer and a client widget
 * and ties both to a new WindowNative by owner pointers. Later size changes arrive in
 * ClientResized, which updates the image before the object hears WM_SIZE, and PaintPending has the
 * object paint what is invalid. Titles of MDI children also travel up to the frame's caption. The
 * parent's native window must exist before a child's is made.
 */
#include "platform/qt/window_native.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>

#include "platform/qt/client_widget.h"
#include "platform/qt/cp1252.h"
#include "platform/qt/cursor_impl.h"
#include "platform/qt/menu_impl.h"
#include "platform/qt/resource_impl.h"
#include "platform/qt/window_native_size.h"
#include "platform/qt/window_system.h"

namespace platform {
namespace {

// The order of the tests decides: an MDI child that also carries WS_CHILD would be taken for a
// plain child if that test came first. A window with a parent but without WS_CHILD is top-level.
WindowNative::Kind KindOf(Window* object) {
  if (object->IsMDIFrame()) return WindowNative::Kind::Frame;
  if (dynamic_cast<MDIClient*>(object)) return WindowNative::Kind::MDIClient;
  if (object->Attr.MDIChild && object->Parent && object->Parent->IsMDIFrame()) return WindowNative::Kind::MDIChild;
  if (object->Parent && (object->Attr.Style & WS_CHILD)) return WindowNative::Kind::Child;
  return WindowNative::Kind::TopLevel;
}

// The native window the new one is placed in.
NativeWindow* ParentNative(Window* object, WindowNative::Kind kind) {
  if (!object->Parent) return nullptr;
  // An MDI child's Parent is the frame object, but its widget belongs in the frame's client
  // window. Without that window the result is nullptr and creation fails.
  if (kind == WindowNative::Kind::MDIChild) {
    auto* frame = static_cast<MDIFrame*>(object->Parent);
    return frame->ClientWnd ? frame->ClientWnd->HWindow : nullptr;
  }
  return object->Parent->HWindow;
}

int Given(int value, int fallback) { return value == CW_USEDEFAULT ? fallback : value; }

QRect InitialGeometry(Window* object, WindowNative::Kind kind, QWidget* parentArea) {
  const WindowAttributes& a = object->Attr;
  QSize screen = QGuiApplication::primaryScreen()->geometry().size();
  switch (kind) {
    case WindowNative::Kind::Frame:
    case WindowNative::Kind::TopLevel:
      // Each value falls back by itself. On a 1920 x 1080 screen four defaults give position 240,
      // 135 and size 1440 x 810.
      return QRect(Given(a.X, screen.width() / 8), Given(a.Y, screen.height() / 8), Given(a.W, screen.width() * 3 / 4),
                   Given(a.H, screen.height() * 3 / 4));
    case WindowNative::Kind::MDIClient:
      return parentArea ? parentArea->rect() : QRect();
    case WindowNative::Kind::MDIChild: {
      QSize area = parentArea ? parentArea->size() : QSize(0, 0);
      // In a client area of 900 x 600 a default size becomes 600 x 400.
      return QRect(Given(a.X, 0), Given(a.Y, 0), Given(a.W, area.width() * 2 / 3), Given(a.H, area.height() * 2 / 3));
    }
    case WindowNative::Kind::Child:
      break;
  }
  // A plain child has no useful default: CW_USEDEFAULT counts as 0, and negative sizes are raised
  // to 0.
  return QRect(Given(a.X, 0), Given(a.Y, 0), std::max(0, Given(a.W, 0)), std::max(0, Given(a.H, 0)));
}

void ApplyClass(QWidget* outer, ClientWidget* client, const WindowClass& wc, bool topLevel) {
  client->setCursor(CursorShape(wc.cursor));
  if (topLevel) outer->setWindowIcon(IconOf(wc.icon));
}

}  // namespace

WindowNative::WindowNative(Window* object, Kind kind, QWidget* outer, ClientWidget* client, NativeWindow* parent,
                           const WindowClass& wc, DWORD style)
    : NativeWindow(object, outer, parent, object ? object->Attr.Id : 0),
      kind(kind),
      classStyle(wc.style),
      style(style),
      client(client),
      surface(client, ClassBackground(wc.background), wc.background > 0) {}

// DestroyNative deletes this object before its widgets, which wait for deleteLater. Their owner
// pointers are cleared here so that late events do not reach freed memory.
WindowNative::~WindowNative() {
  if (client) client->owner = nullptr;
  if (auto* box = dynamic_cast<BoxWidget*>(widget.data())) box->owner = nullptr;
  if (auto* frame = dynamic_cast<FrameWidget*>(widget.data())) frame->owner = nullptr;
}

WindowNative* AsWindowNative(HWND wnd) {
  // IsLive has to come first: dynamic_cast on a handle already freed would read dead memory.
  return NativeWindow::IsLive(wnd) ? dynamic_cast<WindowNative*>(wnd) : nullptr;
}

QWidget* ClientArea(HWND wnd) {
  if (WindowNative* w = AsWindowNative(wnd)) return w->client;
  return NativeWindow::IsLive(wnd) ? wnd->widget.data() : nullptr;
}

void WindowNative::SetText(const QString& text) {
  title_ = text;
  if (kind == Kind::TopLevel && widget) widget->setWindowTitle(text);
  if (kind == Kind::Frame) UpdateFrameCaption();
  // The child's parent is the MDI client, and the client's parent is the frame whose caption may
  // show this title.
  if (kind == Kind::MDIChild && parent && IsLive(parent->parent))
    if (auto* frame = AsWindowNative(parent->parent)) frame->UpdateFrameCaption();
}

void WindowNative::UpdateFrameCaption() {
  if (kind != Kind::Frame || !widget) return;
  QString caption = title_;
  WindowNative* mdi = FrameClient(this);
  // With the title "Editor" and a maximized active child "Notes" the caption reads "Editor -
  // [Notes]". An untitled child adds nothing.
  if (mdi && mdi->maximized && mdi->activeChild && !mdi->activeChild->Text().isEmpty())
    caption += QStringLiteral(" - [") + mdi->activeChild->Text() + QStringLiteral("]");
  widget->setWindowTitle(caption);
}

// Only box windows are laid out here; a frame holds its client as central widget. Example: a
// bordered 200 x 100 box with a 16 pixel bar has an inner area of 198 x 98 at 1, 1. The client
// takes x 1 to 182 and the bar starts at 183, as QRect::right() is 198, the last pixel inside.
void WindowNative::LayoutOuter() {
  auto* box = dynamic_cast<BoxWidget*>(widget.data());
  if (!box || !client) return;
  int inset = box->border ? 1 : 0;
  int bar = vscroll ? box->style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
  QRect inner = box->rect().adjusted(inset, inset, -inset, -inset);
  client->setGeometry(inner.x(), inner.y(), std::max(0, inner.width() - bar), inner.height());
  if (vscroll) vscroll->setGeometry(inner.right() + 1 - bar, inner.y(), bar, inner.height());
}

void WindowNative::ClientResized(QSize size) {
  QSize old = surface.Size();
  if (size != old) {
    // A change of height alone does not set all when the class has only CS_HREDRAW, and the same
    // holds the other way round.
    bool all = (size.width() != old.width() && (classStyle & CS_HREDRAW)) ||
               (size.height() != old.height() && (classStyle & CS_VREDRAW));
    surface.Resize(size, all);
  }
  if (kind == Kind::MDIClient) MdiLayout(this);
  // Sent even when the size is unchanged, but not once destruction has begun. Width and height are
  // packed as 16 bits each.
  if (object && !dying)
    SendMessage(this, WM_SIZE, 0, MAKELONG(static_cast<WORD>(size.width()), static_cast<WORD>(size.height())));
}

void WindowNative::PaintPending() {
  if (object && !dying && surface.NeedsPaint()) surface.PaintNow(*object);
}

WindowNative* CreateWindowNative(Window* object) {
  WindowClass wc;
  object->GetWindowClass(wc);
  WindowNative::Kind kind = KindOf(object);
  if (kind == WindowNative::Kind::MDIClient) wc.background = COLOR_APPWORKSPACE + 1;
  NativeWindow* parent = ParentNative(object, kind);
  QWidget* parentArea = parent ? ClientArea(parent) : nullptr;
  // Only frames and top-level windows can stand without a parent area. Returning here leaves
  // nothing to undo, since no widget exists yet.
  if (kind != WindowNative::Kind::Frame && kind != WindowNative::Kind::TopLevel && !parentArea) return nullptr;
  DWORD style = object->Attr.Style;

  QWidget* outer = nullptr;
  ClientWidget* client = nullptr;
  FrameWidget* frame = nullptr;
  BoxWidget* box = nullptr;
  if (kind == WindowNative::Kind::Frame) {
    frame = new FrameWidget;
    client = new ClientWidget(frame);
    frame->setCentralWidget(client);
    outer = frame;
  } else {
    bool border = (style & WS_BORDER) || kind == WindowNative::Kind::MDIChild;
    // A top-level box gets no Qt parent and so becomes a window of its own, even when the native
    // parent is set.
    box = new BoxWidget(kind == WindowNative::Kind::TopLevel ? nullptr : parentArea, border);
    client = new ClientWidget(box);
    outer = box;
  }
  auto* native = new WindowNative(object, kind, outer, client, parent, wc, style);
  client->owner = native;
  bool takesFocus = kind == WindowNative::Kind::MDIChild || kind == WindowNative::Kind::TopLevel;
  client->setFocusPolicy(takesFocus ? Qt::ClickFocus : Qt::NoFocus);
  if (box) box->owner = native;
  if (frame) {
    frame->owner = native;
    FitFrameWhenShown(*frame);
  }
  if (box && (style & WS_VSCROLL)) {
    native->vscroll = new QScrollBar(Qt::Vertical, box);
    native->vscroll->setFocusPolicy(Qt::NoFocus);
  }
  // Set before geometry, title and menu, so that code reached from those steps already finds the
  // handle.
  object->HWindow = native;
  ApplyClass(outer, client, wc, kind == WindowNative::Kind::Frame || kind == WindowNative::Kind::TopLevel);
  outer->setGeometry(InitialGeometry(object, kind, parentArea));
  // The order counts: the layout reads the outer size just set, and the image then takes the
  // client size the layout gave.
  native->LayoutOuter();
  native->surface.Resize(client->size(), true);
  native->SetText(FromAnsi(object->Title()));
  if (frame && object->Attr.Menu) object->Attr.Menu->AttachTo(*frame->menus, native);
  return native;
}

}  // namespace platform
