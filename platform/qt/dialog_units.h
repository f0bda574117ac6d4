// Dialog units to pixels for the dialogs built from templates: x pixels =
// x units x base width / 4, y pixels = y units x base height / 8, rounded to
// the nearest pixel, half away from zero. The base units are the platform's
// own for the system font (see SystemDialogUnits). Internal to the platform.
//
// On a screen too small for a dialog at its designed size (a large text
// scale on a small screen), the dialog is built at smaller base units, and
// its font in proportion, the largest that fit the room: every control
// stays on the screen and keeps its place relative to the others.
#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

namespace platform {

struct DialogBaseUnits {
  int charWidth;   // base width, in pixels: 4 dialog units across
  int charHeight;  // base height, in pixels: 8 dialog units down
};

// The base units of the dialogs in the system font: 10 by 20 pixels.
DialogBaseUnits SystemDialogUnits();

// The system units when a dialog of cx by cy dialog units fits in room
// (pixels); otherwise the largest smaller ones (base height twice its
// width) with which it does, one pixel across at the least. An invalid
// room fits everything.
DialogBaseUnits FittingDialogUnits(int cx, int cy, QSize room);
// The system font at the size that goes with the base units: unchanged at
// the system units, smaller (never larger) in proportion below them.
QFont DialogFont(const DialogBaseUnits& base);

int DialogUnitsToPixelsX(int units, const DialogBaseUnits& base);
int DialogUnitsToPixelsY(int units, const DialogBaseUnits& base);
QRect DialogRectToPixels(int x, int y, int cx, int cy, const DialogBaseUnits& base);

}  // namespace platform
