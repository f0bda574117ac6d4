// Window objects: handlers bound by number, the close procedure, the
// library's default processing, and the MDI frame, MDI client and button.
#include "platform/window.h"

#include <algorithm>

#include "platform/qt/window_native.h"
#include "platform/qt/window_system.h"

// Ties window objects into a parent and child tree and connects each to its native window. A
// constructor enters the object in its parent's Children and picks its style; SetupWindow later
// creates native windows from that list, and the destructor takes the same tree down. Handlers sit
// in maps keyed by number, where DefaultProcessing finds the one for a control's click. Closing
// asks the virtual CanClose before anything is destroyed.
Window::Window(Window* parent, const char* title) : Parent(parent), title_(title ? title : "") {
  Attr.Style = parent ? WS_CHILD | WS_VISIBLE : WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  if (parent) {
    parent->Children.push_back(this);
    Attr.MDIChild = parent->IsMDIFrame();
    if (Attr.MDIChild) Attr.Style = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  }
}

Window::~Window() {
  // A child's destructor erases itself from its parent's Children; with the list swapped out
  // first, that erase cannot invalidate this loop's iterators.
  std::vector<Window*> kids;
  kids.swap(Children);
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) delete *it;
  delete AttachedScroller;  // its destructor detaches it
  if (platform::NativeWindow::IsLive(HWindow)) platform::DestroyNative(HWindow);
  if (Parent) {
    auto& siblings = Parent->Children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
}

const char* Window::GetClassName() { return "Window"; }
void Window::GetWindowClass(WindowClass&) {}

void Window::SetupWindow() {
  // A copy, since creating a child may add to Children; one added meanwhile is not visited.
  // Document windows carry no WS_CHILD, hence the MDIChild test.
  std::vector<Window*> kids = Children;
  for (Window* child : kids) {
    bool wanted = (child->Attr.Style & WS_CHILD) || child->Attr.MDIChild;
    if (wanted && !child->HWindow && std::find(Children.begin(), Children.end(), child) != Children.end())
      platform::CreateWindowTree(child);
  }
}

bool Window::CanClose() { return true; }
void Window::Paint(HDC, const RECT&) {}

void Window::OnMessage(UINT message, std::function<void(Message&)> handler) { messages_[message] = std::move(handler); }
void Window::OnCommand(int id, std::function<void()> handler) { commands_[id] = std::move(handler); }
void Window::OnControl(int id, std::function<void()> handler) { controls_[id] = std::move(handler); }

// The pointer leads into the map and dies with the window, so a caller whose handler may close the
// window copies the function first.
const std::function<void(Message&)>* Window::FindMessageHandler(UINT m) const {
  auto it = messages_.find(m);
  return it == messages_.end() ? nullptr : &it->second;
}
const std::function<void()>* Window::FindCommandHandler(int id) const {
  auto it = commands_.find(id);
  return it == commands_.end() ? nullptr : &it->second;
}
const std::function<void()>* Window::FindControlHandler(int id) const {
  auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : &it->second;
}

bool Window::CloseWindow() {
  if (!CanClose()) return false;
  // Deletes this object; no member may be touched afterwards.
  platform::DestroyWindowObject(this);
  return true;
}

void Window::DefaultProcessing(Message& msg) {
  switch (msg.message) {
    case WM_COMMAND:
      if (msg.lParam == 0) {
        platform::RouteCommand(HWindow, LOWORD(static_cast<LPARAM>(msg.wParam)));
      } else if (const auto* handler = FindControlHandler(LOWORD(static_cast<LPARAM>(msg.wParam)))) {
        auto call = *handler;  // the handler may destroy this window
        call();
      }
      break;
    case WM_CLOSE:
      CloseWindow();
      break;
    case WM_MDIMAXIMIZE:
      // Acts only on an MDI client, and only for a window directly under it.
      if (auto* self = platform::AsWindowNative(HWindow); self && self->kind == platform::WindowNative::Kind::MDIClient)
        if (auto* child = platform::AsWindowNative(reinterpret_cast<HWND>(msg.wParam)); child && child->parent == self)
          platform::MdiMaximize(self, child);
      break;
    // lParam packs width low and height high: 0x01E00280 gives 640 by 480. The cast relies on
    // IsMDIFrame being true only for classes derived from MDIFrame.
    case WM_SIZE:
      // An MDI frame's MDI client fills the client area unless a handler places it.
      if (IsMDIFrame())
        if (auto* frame = static_cast<MDIFrame*>(this); frame->ClientWnd && platform::NativeWindow::IsLive(frame->ClientWnd->HWindow))
          MoveWindow(frame->ClientWnd->HWindow, 0, 0, LOWORD(msg.lParam), HIWORD(msg.lParam), TRUE);
      break;
    default:
      break;
  }
}

MDIFrame::MDIFrame(const char* title, HMENU menu) : Window(nullptr, title) {
  Attr.Menu = menu;
  // The base constructor enters the client in this frame's Children, so ~Window deletes it.
  ClientWnd = new MDIClient(this);
}

void MDIFrame::SetupWindow() {
  // Must precede the base call, which creates native windows only for objects already in Children.
  if (!ClientWnd) ClientWnd = new MDIClient(this);
  Window::SetupWindow();
}

bool MDIFrame::CanClose() {
  HWND client = ClientWnd ? ClientWnd->HWindow : nullptr;
  std::vector<Window*> kids = Children;
  for (Window* child : kids) {
    // Document windows have the frame as object parent but the client as native parent, which sets
    // them apart from plain children. The first refusal ends the query.
    bool mdiChild = client && platform::NativeWindow::IsLive(child->HWindow) && child->HWindow->parent == client;
    if (mdiChild && !child->CanClose()) return false;
  }
  return true;
}

MDIClient::MDIClient(MDIFrame* frame) : Window(frame, "") {
  // The base constructor marked this as a document window because its parent is a frame.
  Attr.MDIChild = false;
  Attr.Style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;
}

const char* MDIClient::GetClassName() { return "MDICLIENT"; }

Button::Button(Window* parent, int id, const char* text, int x, int y, int w, int h, bool isDefault)
    : Window(parent, text), IsDefault(isDefault) {
  Attr.MDIChild = false;
  Attr.Id = id;
  Attr.X = x;
  Attr.Y = y;
  Attr.W = w;
  Attr.H = h;
  Attr.Style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
}

const char* Button::GetClassName() { return "BUTTON"; }
