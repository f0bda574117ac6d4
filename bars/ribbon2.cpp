// The column heading ribbon's paint.
#include "bars/ribbon2.h"

#include <cstring>

#include "platform/accessible.h"
#include "platform/gdi.h"
#include "register/register_line.h"

namespace {

constexpr int LineTop = 4, LineBottom = 21;
constexpr RegisterColumnIndex Headed[] = {RegisterNumber, RegisterDate, RegisterAmount, RegisterPayee, RegisterMemo};

// A raised line after each column but the last: black at its right edge,
// white just after it (offset 1).
void ColumnLines(HDC dc, int offset) {
  for (RegisterColumnIndex column : {RegisterNumber, RegisterDate, RegisterAmount, RegisterPayee}) {
    MoveTo(dc, RegisterColumns[column].right + offset, LineTop);
    LineTo(dc, RegisterColumns[column].right + offset, LineBottom);
  }
}

void Text(HDC dc, int x, const char* text) { TextOut(dc, x, 5, text, static_cast<int>(std::strlen(text))); }

}  // namespace

Ribbon2::Ribbon2(Window* parent) : Window(parent, "") {
  Attr.MDIChild = false;
  Attr.Style = WS_CHILD | WS_VISIBLE | WS_BORDER;
}

const char* Ribbon2::GetClassName() { return "Ribbon2"; }

void Ribbon2::GetWindowClass(WindowClass& wc) {
  Window::GetWindowClass(wc);
  wc.background = COLOR_BACKGROUND + 1;
}

// The headings never change: they are told once, each in its own column
// (the first three are drawn as one string; Number's covers the mark too).
void Ribbon2::SetupWindow() {
  Window::SetupWindow();
  int id = 1;
  for (RegisterColumnIndex column : Headed) {
    const RegisterColumn& c = RegisterColumns[column];
    const int left = column == RegisterNumber ? RegisterHeadingLeft : c.left;
    SetAccessibleText(HWindow, id++, c.name, RECT{left, LineTop, c.right, LineBottom}, AccessibleTextKind::ColumnHeading);
  }
}

// The three left headings are one string: they meet their columns through
// the system font's widths.
void Ribbon2::Paint(HDC dc, const RECT&) {
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(LTGRAY_BRUSH));
  Rectangle(dc, 0, 0, 800, 26);
  Rectangle(dc, 3, 3, 602, 23);
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(WHITE_PEN));
  MoveTo(dc, 4, 21);
  LineTo(dc, 4, 4);
  LineTo(dc, 600, 4);
  ColumnLines(dc, 1);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  MoveTo(dc, 5, 21);
  LineTo(dc, 599, 21);
  LineTo(dc, 599, 4);
  ColumnLines(dc, 0);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  int oldMode = SetBkMode(dc, TRANSPARENT);
  Text(dc, 8, "Number      Date        Amount");
  Text(dc, 287, "Payee");
  Text(dc, 481, "Memo");
  SetBkMode(dc, oldMode);
}
