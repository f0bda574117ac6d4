// Dialog units to pixels for the dialogs built from templates. A dialog unit
// is a quarter of the system font's average letter width across and an
// eighth of its height down; values are rounded to the nearest pixel, half
// away from zero. Internal to the platform.
#pragma once

#include <QRect>

namespace platform {

struct DialogBaseUnits {
  int charWidth;   // average width of the system font's letters, in pixels
  int charHeight;  // its height, in pixels
};

// The base units of the system font.
DialogBaseUnits SystemDialogUnits();

int DialogUnitsToPixelsX(int units, const DialogBaseUnits& base);
int DialogUnitsToPixelsY(int units, const DialogBaseUnits& base);
QRect DialogRectToPixels(int x, int y, int cx, int cy, const DialogBaseUnits& base);

}  // namespace platform
