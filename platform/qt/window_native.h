// The native window of a window object (top-level window, MDI frame, plain
// child, MDI client, MDI child): an outer widget, the client widget that
// shows the window's persistent image, an optional vertical scroll bar, and
// the MDI state of an MDI client. Internal to the platform.
//
// Does not: make push buttons (button_native.h) or dialogs (dialog code).
#pragma once

#include <QPointer>
#include <QScrollBar>
#include <QString>

#include "platform/qt/native_window.h"
#include "platform/qt/surface.h"
#include "platform/window.h"

namespace platform {

class ClientWidget;

class WindowNative : public NativeWindow {
 public:
  enum class Kind { TopLevel, Frame, Child, MDIClient, MDIChild };

  WindowNative(Window* object, Kind kind, QWidget* outer, ClientWidget* client, NativeWindow* parent,
               const WindowClass& wc, DWORD style);
  ~WindowNative() override;

  void SetText(const QString& text) override;
  QString Text() const override { return title_; }
  Surface* GetSurface() override { return &surface; }

  // The client area changed size: resize the image, lay out MDI children,
  // then WM_SIZE to the window object.
  void ClientResized(QSize size);
  // Erases and paints what is invalid, now.
  void PaintPending();
  // Places the client widget and scroll bar inside the outer widget.
  void LayoutOuter();
  // Shows the frame's caption (with a maximised MDI child's title).
  void UpdateFrameCaption();

  Kind kind;
  UINT classStyle;
  DWORD style;
  QPointer<ClientWidget> client;
  QPointer<QScrollBar> vscroll;
  Surface surface;
  bool dying = false;

  // MDI client state: the active child and whether children are maximised.
  WindowNative* activeChild = nullptr;
  bool maximized = false;

 private:
  QString title_;
};

// The window code's native window for a handle (nullptr for other kinds).
WindowNative* AsWindowNative(HWND wnd);
// Makes the native window of a window object whose parent's window exists.
WindowNative* CreateWindowNative(Window* object);
// The widget that child windows of wnd are placed in (its client widget).
QWidget* ClientArea(HWND wnd);

}  // namespace platform
