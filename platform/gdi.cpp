// The gdi.h drawing calls: each passes to the device context behind the
// handle. A null handle draws nothing and reports failure. GetDC and
// ReleaseDC belong to the window code (they need the window's image).
#include "platform/gdi.h"

#include "platform/qt/device_context.h"

BOOL TextOut(HDC dc, int x, int y, const char* text, int length) {
  return dc && dc->TextOut(x, y, text, length) ? TRUE : FALSE;
}

UINT SetTextAlign(HDC dc, UINT align) { return dc ? dc->SetTextAlign(align) : TA_LEFT; }

int SetBkMode(HDC dc, int mode) { return dc ? dc->SetBkMode(mode) : 0; }

// Stock objects are their own handles; -1 answers an object that does not exist.
HGDIOBJ GetStockObject(int object) {
  switch (object) {
    case WHITE_BRUSH: case LTGRAY_BRUSH: case GRAY_BRUSH: case BLACK_BRUSH: case NULL_BRUSH:
    case WHITE_PEN: case BLACK_PEN: case NULL_PEN:
      return object;
    default:
      return -1;
  }
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) { return dc ? dc->Select(object) : -1; }

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  return dc && dc->Rectangle(left, top, right, bottom) ? TRUE : FALSE;
}

// Returns the previous position, x in the low word and y in the high word.
DWORD MoveTo(HDC dc, int x, int y) {
  if (!dc) return 0;
  const QPoint previous = dc->Position();
  dc->MoveTo(x, y);
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(previous.x()), static_cast<WORD>(previous.y())));
}

BOOL LineTo(HDC dc, int x, int y) { return dc && dc->LineTo(x, y) ? TRUE : FALSE; }

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics) {
  if (!dc || !metrics) return FALSE;
  *metrics = dc->Metrics();
  return TRUE;
}

POINT SetViewportOrg(HDC dc, int x, int y) {
  if (!dc) return POINT{};
  const QPoint previous = dc->Origin();
  dc->SetOrigin(QPoint(x, y));
  return POINT{previous.x(), previous.y()};
}
