// What the window code's parts share: the focus record, command routing,
// the life of native windows, and the MDI client's operations. Internal to
// the platform.
#pragma once

#include "platform/qt/native_window.h"
#include "platform/window.h"

namespace platform {

class WindowNative;

// The window that has the keyboard focus, as the window code keeps it
// (independent of which top-level window the desktop has activated).
HWND FocusRecord();
void RecordFocus(HWND wnd);

// A command by number: from the focused window, when it lies within
// target, else from target, up through the parents; the first window
// object with a handler takes it.
void RouteCommand(HWND target, int id);
// A click on a control: the parent's OnControl handler for its id.
void NotifyControl(HWND control);
// Sends a message to the window object of wnd (its handler, or the
// library's default processing).
LRESULT Dispatch(HWND wnd, Message& msg);

// Creates the native window of a window object, runs its SetupWindow (the
// base creates the children) and shows it as its style says. False when
// its parent has no window.
bool CreateWindowTree(Window* object);
// Paints what is invalid in a shown window and its shown descendants.
void PaintTree(HWND wnd);
// Destroys a window object: its children first, then its native window,
// then the object.
void DestroyWindowObject(Window* object);
// Destroys a native window (and the objects of native children).
void DestroyNative(NativeWindow* wnd);
// Told when a window object's native window is gone (ends the loop when it
// was a main window).
void WindowDestroyed(Window* object);

// MDI client operations.
void MdiAdd(WindowNative* client, WindowNative* child);
void MdiRemove(WindowNative* client, WindowNative* child);
void MdiActivate(WindowNative* client, WindowNative* child);
void MdiMaximize(WindowNative* client, WindowNative* child);
void MdiLayout(WindowNative* client);
void MdiNext(WindowNative* client);
// The frame's MDI client, or nullptr.
WindowNative* FrameClient(HWND frame);

}  // namespace platform
