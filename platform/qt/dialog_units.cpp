#include "platform/qt/dialog_units.h"

#include <algorithm>

#include "platform/qt/device_context.h"

namespace platform {
namespace {

// a * b / c rounded to the nearest integer, half away from zero.
int MulDiv(int a, int b, int c) {
  long long p = static_cast<long long>(a) * b;
  long long q = (p >= 0 ? p + c / 2 : p - c / 2) / c;
  return static_cast<int>(q);
}

}  // namespace

// 10 by 20 pixels: a dialog unit is 2.5 pixels each way, square, so that
// the dialogs keep the proportions of their templates. The templates' boxes
// for figures allow about four units a character; the system font's digits
// are 8 pixels, wider than its letters (7.4 on average), so base units from
// its letters (7 by 14) cut figures short. The tightest box for its content
// is the report's figure: 35 units for twelve characters such as
// -21474836.48, 84 pixels, which 35 x 10 / 4 = 88 pixels hold.
DialogBaseUnits SystemDialogUnits() { return {10, 20}; }

DialogBaseUnits FittingDialogUnits(int cx, int cy, QSize room) {
  DialogBaseUnits base = SystemDialogUnits();
  if (!room.isValid()) return base;
  auto fits = [&](const DialogBaseUnits& b) {
    return DialogUnitsToPixelsX(cx, b) <= room.width() && DialogUnitsToPixelsY(cy, b) <= room.height();
  };
  while (base.charWidth > 1 && !fits(base)) base = {base.charWidth - 1, 2 * (base.charWidth - 1)};
  return base;
}

QFont DialogFont(const DialogBaseUnits& base) {
  QFont font = SystemFont();
  const DialogBaseUnits system = SystemDialogUnits();
  if (base.charWidth < system.charWidth)
    font.setPixelSize(std::max(1, font.pixelSize() * base.charWidth / system.charWidth));
  return font;
}

int DialogUnitsToPixelsX(int units, const DialogBaseUnits& base) { return MulDiv(units, base.charWidth, 4); }

int DialogUnitsToPixelsY(int units, const DialogBaseUnits& base) { return MulDiv(units, base.charHeight, 8); }

QRect DialogRectToPixels(int x, int y, int cx, int cy, const DialogBaseUnits& base) {
  return QRect(DialogUnitsToPixelsX(x, base), DialogUnitsToPixelsY(y, base), DialogUnitsToPixelsX(cx, base),
               DialogUnitsToPixelsY(cy, base));
}

}  // namespace platform
