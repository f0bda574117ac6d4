// Device contexts and drawing: what the system paints with.
//
// Every window keeps a persistent image of its client area; the paint step
// and GetDC both draw into it, so a GetDC drawing stays until the next
// repaint. A window's device context starts in its default state: the
// system font (DejaVu Sans, 12 px), black text, opaque white text
// background, TA_LEFT, the BLACK_PEN and WHITE_BRUSH selected.
// Positions are logical pixels from the client origin (moved by the
// scroller during a paint). Rectangle's right and bottom are exclusive and
// it is filled with the brush and outlined with the pen; LineTo does not draw
// its end point. Drawing that falls wholly outside the paint's update region
// is dropped before any text is shaped.
//
// A printer device context (CreateDC, in services.h) takes the same calls.
//
// Does not: fonts other than the system font and the printer's default
// font, colours other than the stock objects, regions, bitmaps.
#pragma once

#include "platform/wintypes.h"

HDC GetDC(HWND wnd);
int ReleaseDC(HWND wnd, HDC dc);

BOOL TextOut(HDC dc, int x, int y, const char* text, int length);
UINT SetTextAlign(HDC dc, UINT align);  // returns the previous alignment
int SetBkMode(HDC dc, int mode);        // returns the previous mode
HGDIOBJ GetStockObject(int object);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);  // returns the previous pen or brush
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
DWORD MoveTo(HDC dc, int x, int y);
BOOL LineTo(HDC dc, int x, int y);
BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics);
POINT SetViewportOrg(HDC dc, int x, int y);  // returns the previous origin
