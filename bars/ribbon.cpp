// The command ribbon: its buttons from one table, enabling them, and the
// balance panel with the label.
#include "bars/ribbon.h"

#include <cstring>
#include <initializer_list>

#include "data/money.h"
#include "data/open_account_state.h"
#include "platform/accessible.h"
#include "platform/gdi.h"

namespace {

struct RibbonButton {
  int id;
  const char* text;
  int x;
  int command;
};

constexpr RibbonButton Buttons[] = {
    {100, "Enter", 5, 130},  {101, "Search", 85, 135},     {102, "Month", 165, 115},
    {103, "Cancel", 245, 140}, {104, "Reconcile", 325, 145},
};
constexpr int ButtonTop = 2, ButtonWidth = 75, ButtonHeight = 24;
constexpr int BalanceTextId = 1;

void Polyline(HDC dc, std::initializer_list<POINT> points) {
  const POINT* p = points.begin();
  MoveTo(dc, p->x, p->y);
  for (++p; p != points.end(); ++p) LineTo(dc, p->x, p->y);
}

}  // namespace

Ribbon::Ribbon(Window* parent) : Window(parent, "") {
  Attr.MDIChild = false;
  Attr.Style = WS_CHILD | WS_VISIBLE | WS_BORDER;
  for (const RibbonButton& b : Buttons) {
    auto* button = new Button(this, b.id, b.text, b.x, ButtonTop, ButtonWidth, ButtonHeight, false);
    button->Attr.Style = WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_PUSHBUTTON;
    int command = b.command;
    OnControl(b.id, [this, command] { SendCommand(command); });
  }
  OnMessage(WM_USER + 1, [this](Message& msg) { EnableButtons(msg); });
}

const char* Ribbon::GetClassName() { return "Ribbon"; }

void Ribbon::GetWindowClass(WindowClass& wc) {
  Window::GetWindowClass(wc);
  wc.background = COLOR_BACKGROUND + 1;
}

// The button keeps no focus: the frame passes it on to the register, and
// the command then travels as a menu command would.
void Ribbon::SendCommand(int command) {
  if (!AccountOpen) return;
  SetFocus(Parent->HWindow);
  SendMessage(Parent->HWindow, WM_COMMAND, static_cast<WPARAM>(command), 0);
}

void Ribbon::EnableButtons(const Message& msg) {
  for (const RibbonButton& b : Buttons) EnableWindow(GetDlgItem(HWindow, b.id), msg.wParam != 0 ? TRUE : FALSE);
}

// A raised panel (white top and left, black bottom and right) with the
// label; the label is drawn whatever Show Balance says.
void Ribbon::Paint(HDC dc, const RECT&) {
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(WHITE_PEN));
  Polyline(dc, {{410, 1}, {600, 1}, {600, 26}, {410, 26}, {410, 1}});
  SelectObject(dc, GetStockObject(BLACK_PEN));
  Polyline(dc, {{411, 25}, {411, 2}, {599, 2}});
  Polyline(dc, {{601, 1}, {601, 26}});
  SelectObject(dc, oldPen);
  char label[BalanceLabelSize];
  FormatBalanceLabel(Balance, label);
  int oldMode = SetBkMode(dc, TRANSPARENT);
  TextOut(dc, RibbonBalanceBox.left, RibbonBalanceBox.top, label, static_cast<int>(std::strlen(label)));
  SetBkMode(dc, oldMode);
  ShowsBalance(label);
}

void Ribbon::ShowsBalance(const char* label) {
  SetAccessibleText(HWindow, BalanceTextId, label, RibbonBalanceBox, AccessibleTextKind::Status);
}
