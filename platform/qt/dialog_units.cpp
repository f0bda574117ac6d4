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

// The base width is the average width of the 52 letters, rounded, as the
// original platform measures its dialog font: the font's own average
// (averageCharWidth) is narrower than the labels the templates were laid out
// for, and cuts them short.
DialogBaseUnits SystemDialogUnits() {
  QFontMetrics metrics(SystemFont());
  const int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  return {(letters / 26 + 1) / 2, metrics.height()};
}

int DialogUnitsToPixelsX(int units, const DialogBaseUnits& base) { return MulDiv(units, base.charWidth, 4); }

int DialogUnitsToPixelsY(int units, const DialogBaseUnits& base) { return MulDiv(units, base.charHeight, 8); }

QRect DialogRectToPixels(int x, int y, int cx, int cy, const DialogBaseUnits& base) {
  return QRect(DialogUnitsToPixelsX(x, base), DialogUnitsToPixelsY(y, base), DialogUnitsToPixelsX(cx, base),
               DialogUnitsToPixelsY(cy, base));
}

}  // namespace platform
