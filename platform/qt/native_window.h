// The native window behind HWND: one Qt widget, the window object it stands
// for (when it has one), its parent and children, and its id. Internal to
// the platform.
//
// The window code makes native windows for window objects (plain, frame,
// MDI client, MDI child, push button); the dialog code makes them for
// dialogs and for each control of a template, as subclasses that know their
// widget's text and state. The window functions of window.h and dialog.h
// work on any of them through the virtuals below.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <vector>

#include "platform/wintypes.h"

class Window;

namespace platform {

class NativeWindow {
 public:
  NativeWindow(Window* object, QWidget* widget, NativeWindow* parent, int id);
  virtual ~NativeWindow();
  NativeWindow(const NativeWindow&) = delete;
  NativeWindow& operator=(const NativeWindow&) = delete;

  // Text: the title of a window, the text of a control (code page 1252 is
  // converted by the callers).
  virtual void SetText(const QString& text);
  virtual QString Text() const;
  // The persistent image of a painted window (nullptr for controls).
  virtual class Surface* GetSurface() { return nullptr; }

  // The native window of a widget, or of its nearest ancestor that has one.
  static NativeWindow* FromWidget(const QWidget* widget);
  // True while the handle names a native window that has not been destroyed.
  static bool IsLive(const NativeWindow* wnd);

  Window* object;            // nullptr for dialog controls
  QPointer<QWidget> widget;
  NativeWindow* parent;
  std::vector<NativeWindow*> children;  // creation order: GetDlgItem finds the first id
  int id;
};

}  // namespace platform
