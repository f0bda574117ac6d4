#include "platform/qt/dialog_units.h"

#include <QFontMetrics>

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

DialogBaseUnits SystemDialogUnits() {
  QFontMetrics metrics(SystemFont());
  return {metrics.averageCharWidth(), metrics.height()};
}

int DialogUnitsToPixelsX(int units, const DialogBaseUnits& base) { return MulDiv(units, base.charWidth, 4); }

int DialogUnitsToPixelsY(int units, const DialogBaseUnits& base) { return MulDiv(units, base.charHeight, 8); }

QRect DialogRectToPixels(int x, int y, int cx, int cy, const DialogBaseUnits& base) {
  return QRect(DialogUnitsToPixelsX(x, base), DialogUnitsToPixelsY(y, base), DialogUnitsToPixelsX(cx, base),
               DialogUnitsToPixelsY(cy, base));
}

}  // namespace platform
