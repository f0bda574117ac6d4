// Window objects of the window class library: plain windows, the MDI frame,
// the MDI client, push buttons in plain windows, and the scroller.
//
// A window object is a plain C++ object; its native window (HWindow) exists
// from its creation (Application::MakeWindow, or its parent's creation for a
// child window object) until it is destroyed. Handlers are bound to numbers
// in the constructor:
//   OnMessage(WM_SIZE, ...)   a message sent or posted to this window
//   OnCommand(106, ...)       a menu or accelerator command (WM_COMMAND with
//                             lParam 0), routed as below
//   OnControl(100, ...)       a click on this window's child control 100
//
// Command routing: a command goes first to the window that has the keyboard
// focus, then to each of its parents in turn, up to the main window; the
// first with a handler for the number takes it; none: nothing happens.
// Giving the focus to an MDI frame passes it on to its active MDI child.
//
// Closing: CloseWindow() runs the can-close query (an MDI frame asks each of
// its MDI children first); when it agrees the window and its children are
// destroyed and the window object is deleted (children first, then the
// object itself). Window objects that have been created are owned by the
// library and must be made with new. A handler may close its own window;
// the library never touches the object after that.
//
// Does not: provide overlapping MDI children, a window list, or any message
// the system does not use.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/wintypes.h"

class Scroller;

struct Message {
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  LRESULT result = 0;
};

struct WindowAttributes {
  DWORD Style = 0;
  int X = CW_USEDEFAULT, Y = CW_USEDEFAULT, W = CW_USEDEFAULT, H = CW_USEDEFAULT;
  int Id = 0;
  HMENU Menu = nullptr;
  // Set by the constructor when the parent is an MDI frame: the window is
  // made as an MDI document window. A plain child of the frame clears it.
  bool MDIChild = false;
};

struct WindowClass {
  UINT style = CS_HREDRAW | CS_VREDRAW;
  HICON icon = nullptr;      // nullptr: the application icon
  HCURSOR cursor = nullptr;  // nullptr: the arrow
  int background = COLOR_WINDOW + 1;  // a system colour index + 1
};

class Window {
 public:
  Window(Window* parent, const char* title);
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Overridable steps, in the order of the library's table.
  virtual const char* GetClassName();
  virtual void GetWindowClass(WindowClass& wc);
  // Runs once the native window exists; the base creates the native windows
  // of the child window objects.
  virtual void SetupWindow();
  virtual bool CanClose();
  // Paints into the window's persistent image. dc is in its default state
  // (system font, black text, opaque white text background, left aligned);
  // the scroller has moved its origin. update is the part that needs
  // painting, in the dc's coordinates; drawing outside it is dropped cheaply.
  virtual void Paint(HDC dc, const RECT& update);

  void OnMessage(UINT message, std::function<void(Message&)> handler);
  void OnCommand(int id, std::function<void()> handler);
  void OnControl(int id, std::function<void()> handler);

  // The close procedure: can-close query, then destruction. Returns true when
  // the window was destroyed (the object is gone).
  bool CloseWindow();
  // The library's own handling of a message (for a handler that runs it
  // first, as the frame's WM_SIZE does).
  void DefaultProcessing(Message& msg);

  HWND HWindow = nullptr;
  Window* Parent = nullptr;
  WindowAttributes Attr;
  std::vector<Window*> Children;  // child window objects, in creation order

  // Library internals (used by the platform's implementation).
  const char* Title() const { return title_.c_str(); }
  void SetTitleText(const char* t) { title_ = t ? t : ""; }
  virtual bool IsMDIFrame() const { return false; }
  const std::function<void(Message&)>* FindMessageHandler(UINT m) const;
  const std::function<void()>* FindCommandHandler(int id) const;
  const std::function<void()>* FindControlHandler(int id) const;
  Scroller* AttachedScroller = nullptr;

 private:
  std::string title_;
  std::map<UINT, std::function<void(Message&)>> messages_;
  std::map<int, std::function<void()>> commands_;
  std::map<int, std::function<void()>> controls_;
};

class MDIClient;

// The MDI frame: a top-level window with the menu; its client area holds the
// MDI client window (made by its SetupWindow) and any plain child windows.
class MDIFrame : public Window {
 public:
  MDIFrame(const char* title, HMENU menu);
  void SetupWindow() override;
  bool CanClose() override;  // asks each MDI child's CanClose
  bool IsMDIFrame() const override { return true; }

  int ChildMenuPos = 0;  // the pop-up that lists the MDI children
  MDIClient* ClientWnd = nullptr;
};

// The MDI client: holds the MDI document windows. WM_MDIMAXIMIZE with wParam
// = a child's HWND maximises that child to fill the client.
class MDIClient : public Window {
 public:
  explicit MDIClient(MDIFrame* frame);
  const char* GetClassName() override;
};

// A push button child control of a plain window. A click calls the parent's
// OnControl handler for its id.
class Button : public Window {
 public:
  Button(Window* parent, int id, const char* text, int x, int y, int w, int h, bool isDefault);
  const char* GetClassName() override;
  bool IsDefault;
};

// A scroller attached to a window: scroll units, ranges and positions, the
// scroll bars' steps, and automatic scrolling while the mouse drags outside
// the client area. Made by the window object's constructor; owned by it.
class Scroller {
 public:
  Scroller(Window* window, int xUnit, int yUnit, long xRange, long yRange);
  ~Scroller();
  // Setting a range moves the position into it.
  void SetRange(long xRange, long yRange);
  void ScrollTo(long x, long y);
  void ScrollBy(long dx, long dy);
  // Moves the dc's origin by the positions times the units (before a paint).
  void BeginView(HDC dc);

  Window* Owner;
  int XUnit, YUnit;
  long XRange, YRange;
  long XPos = 0, YPos = 0;
  int XLine = 1, YLine = 1;
  int XPage = 1, YPage = 1;
  bool TrackMode = true;  // the view follows the scroll box while it is dragged
  bool AutoMode = true;   // scroll while the mouse drags outside the client
  bool AutoOrg = true;    // move the dc's origin before each paint
};

// Window functions.
BOOL SetWindowText(HWND wnd, const char* text);
int GetWindowText(HWND wnd, char* buffer, int size);
BOOL MoveWindow(HWND wnd, int x, int y, int w, int h, BOOL repaint);
HWND SetFocus(HWND wnd);  // returns the window that had the focus
HWND GetFocus();
LRESULT SendMessage(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL InvalidateRect(HWND wnd, const RECT* rect, BOOL erase);
BOOL UpdateWindow(HWND wnd);  // paints now what is invalid
HWND GetWindow(HWND wnd, UINT relation);
BOOL EnableWindow(HWND wnd, BOOL enable);
BOOL IsWindowEnabled(HWND wnd);
BOOL IsWindow(HWND wnd);
HWND GetDlgItem(HWND parent, int id);  // the first child carrying the id
BOOL GetClientRect(HWND wnd, RECT* rect);
int GetSystemMetrics(int index);
// The window object of a native window (nullptr when none).
Window* WindowObject(HWND wnd);
