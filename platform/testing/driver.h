// Test helpers that act as a person at the keyboard and mouse, and read what
// the windows show. Qt-free: the system's tests include this, never Qt.
//
// Input goes through the same paths as real input: key presses reach the
// accelerator translation, menu choices respect grayed items, clicks and
// double-clicks arrive as the window's messages.
#pragma once

#include <string>
#include <vector>

#include "platform/wintypes.h"

namespace platform::test {

// A key as a character code: Ctrl+letter presses ('O' for Ctrl+O), Enter,
// Backspace, Tab, Esc, sent to the widget that has the focus in the main
// window (or to wnd).
void PressCtrl(char letter, HWND wnd = nullptr);
void PressEnterKey(HWND wnd = nullptr);
void PressBackspaceKey(HWND wnd = nullptr);
void PressKeyChord(const char* chord, HWND wnd = nullptr);  // e.g. "Ctrl+F4"

// Chooses a menu item by command id as a click on it would; false when the
// item is grayed (nothing is sent) or missing.
bool ChooseMenu(int commandId);
// Clicks a child control (a push button) of a plain window.
void ClickChild(HWND parent, int id);
void DoubleClick(HWND wnd, int x, int y);
// Scroll bar of a window: line and page steps, and a drag of the box to pos.
void ScrollLineDown(HWND wnd, int times = 1);
void ScrollLineUp(HWND wnd, int times = 1);
void ScrollPageDown(HWND wnd);
void DragScrollBox(HWND wnd, long pos);
// The mouse wheel turned by notches (positive: away from the user, up) with
// the pointer at (x, y) of the window's client area, or over its scroll bar.
void TurnWheel(HWND wnd, int notches, int x = 10, int y = 10);
void TurnWheelOverScrollBar(HWND wnd, int notches);
// Left button held down at (x, y) then moved to (x2, y2) and held for ticks steps.
void DragOutside(HWND wnd, int x, int y, int x2, int y2, int ticks);
void ReleaseMouse(HWND wnd);

// Resizes a top-level window so that its client area is w by h.
void SetClientSize(HWND wnd, int w, int h);
// A window's rectangle in its parent's client coordinates.
RECT WindowRect(HWND wnd);
long ScrollPos(HWND wnd);
long ScrollRange(HWND wnd);
bool IsVisible(HWND wnd);
bool IsMaximized(HWND wnd);
std::string WindowTitle(HWND wnd);
bool CursorIsWait();

// What a window drew since its image was last erased: the paint and any
// GetDC drawing after it, in order. Coordinates are client coordinates
// (the scroll origin applied).
struct Drawn {
  enum Kind { Text, Rectangle, Line } kind;
  int x = 0, y = 0, x2 = 0, y2 = 0;  // Line: from x,y to x2,y2; Rectangle: left, top, right, bottom
  std::string text;                   // cp1252
  UINT align = TA_LEFT;
  int bkMode = OPAQUE;
  HGDIOBJ pen = BLACK_PEN, brush = WHITE_BRUSH;
};
// Paints what is invalid, then gives the window's log.
std::vector<Drawn> DrawLog(HWND wnd);
// The window's image as it shows now, saved as PNG.
bool SaveImage(HWND wnd, const std::string& path);
// Colour of one pixel of the window's image, as 0xRRGGBB.
unsigned PixelAt(HWND wnd, int x, int y);
// Whether the window holds an image of its own yet (after its pending
// paint): a window that has drawn nothing shows its background without one.
bool HoldsImage(HWND wnd);

// A fresh, empty directory for one test, made current; removed by the dtor.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
 private:
  std::string path_;
  std::string previous_;
};
std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);

}  // namespace platform::test
