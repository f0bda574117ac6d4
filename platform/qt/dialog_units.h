// Dialog units to pixels for the dialogs built from templates: x pixels =
// x units x base width / 4, y pixels = y units x base height / 8, rounded to
// the nearest pixel, half away from zero. The base units are the platform's
// own for the system font (see SystemDialogUnits). Internal to the platform.
#pragma once

#include <QRect>

namespace platform {

struct DialogBaseUnits {
  int charWidth;   // base width, in pixels: 4 dialog units across
  int charHeight;  // base height, in pixels: 8 dialog units down
};

// The base units of the dialogs in the system font: 10 by 20 pixels.
DialogBaseUnits SystemDialogUnits();

int DialogUnitsToPixelsX(int units, const DialogBaseUnits& base);
int DialogUnitsToPixelsY(int units, const DialogBaseUnits& base);
QRect DialogRectToPixels(int x, int y, int cx, int cy, const DialogBaseUnits& base);

}  // namespace platform
