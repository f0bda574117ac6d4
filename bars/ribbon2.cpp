// The column heading ribbon's paint.
#include "bars/ribbon2.h"

#include <cstring>

#include "platform/accessible.h"
#include "platform/gdi.h"

namespace {

constexpr int LineTop = 4, LineBottom = 21;
constexpr int WhiteColumnLines[] = {68, 130, 212, 412};
constexpr int BlackColumnLines[] = {67, 129, 211, 411};

void ColumnLines(HDC dc, const int (&xs)[4]) {
  for (int x : xs) {
    MoveTo(dc, x, LineTop);
    LineTo(dc, x, LineBottom);
  }
}

void Text(HDC dc, int x, const char* text) { TextOut(dc, x, 5, text, static_cast<int>(std::strlen(text))); }

// Each heading in its own column for assistive technology: the first
// three are drawn as one string.
struct Heading {
  const char* text;
  int left, right;
};
constexpr Heading Headings[] = {
    {"Number", 5, 67}, {"Date", 69, 129}, {"Amount", 131, 211}, {"Payee", 213, 411}, {"Memo", 413, 599},
};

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

// The headings never change: they are told once.
void Ribbon2::SetupWindow() {
  Window::SetupWindow();
  int id = 1;
  for (const Heading& h : Headings)
    SetAccessibleText(HWindow, id++, h.text, RECT{h.left, LineTop, h.right, LineBottom}, AccessibleTextKind::ColumnHeading);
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
  ColumnLines(dc, WhiteColumnLines);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  MoveTo(dc, 5, 21);
  LineTo(dc, 599, 21);
  LineTo(dc, 599, 4);
  ColumnLines(dc, BlackColumnLines);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  int oldMode = SetBkMode(dc, TRANSPARENT);
  Text(dc, 8, "Number      Date        Amount");
  Text(dc, 287, "Payee");
  Text(dc, 481, "Memo");
  SetBkMode(dc, oldMode);
}
