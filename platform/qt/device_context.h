// The device context behind HDC: drawing state and the gdi.h operations
// over a QPainter on one paint device (a window's persistent image, or a
// printer's page). Internal to the platform.
//
// A window's device context is made by the window code for its paint step
// (with an update rectangle) and for GetDC (no update rectangle: all of the
// client area), on the window's image; drawing is recorded into the
// window's log when one is given. A window's image may be made only when
// the first draw that is kept needs it: a paint that draws nothing (an empty
// register, a window its children cover) costs no image. A printer's device
// context is made by CreateDC and also answers Escape and GetDeviceCaps.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QRegion>
#include <functional>
#include <QPoint>
#include <QRect>
#include <memory>
#include <vector>

#include "platform/qt/text_glyphs.h"
#include "platform/testing/driver.h"
#include "platform/wintypes.h"

namespace platform {

// The system font of every window and dialog: DejaVu Sans, 12 px, regular.
QFont SystemFont();

class DeviceContext {
 public:
  // device must outlive the context. log, when given, receives every draw
  // that is not dropped by the update rectangle.
  DeviceContext(QPaintDevice* device, QFont font, std::vector<test::Drawn>* log = nullptr);
  // The same on a device made by makeDevice on the first kept draw; until
  // then text is measured at the given pixel ratio.
  DeviceContext(std::function<QPaintDevice*()> makeDevice, qreal pixelRatio, QFont font,
                std::vector<test::Drawn>* log = nullptr);
  virtual ~DeviceContext();

  // The part of the image that may be drawn, in device coordinates before
  // the origin is applied; a null rect means all of it. Draws wholly outside
  // are dropped unlogged; the rest are clipped to it (and to any clip
  // already set on the painter).
  void SetUpdateRect(const QRect& rect);
  // A clip in device coordinates, within which every draw stays.
  void SetClipRegion(const QRegion& region);
  void SetOrigin(QPoint origin);  // viewport origin: logical (0,0) lands here
  QPoint Origin() const { return origin_; }

  bool TextOut(int x, int y, const char* text, int length);
  UINT SetTextAlign(UINT align);
  int SetBkMode(int mode);
  HGDIOBJ Select(HGDIOBJ object);
  bool Rectangle(int left, int top, int right, int bottom);
  void MoveTo(int x, int y);
  bool LineTo(int x, int y);
  QPoint Position() const { return current_; }  // the pen position, logical
  TEXTMETRIC Metrics() const;

  // Printer contexts override these.
  virtual int Escape(int escape, int count, const char* input, void* output);
  virtual int DeviceCaps(int index) const;
  virtual bool IsPrinter() const { return false; }

  // The painter of a context whose painting has begun (one made on a device).
  QPainter& Painter() { return *painter_; }
  // Ends painting on the device (also done by the destructor).
  void End();

 protected:
  // For a printer: starts painting on a device that exists only after STARTDOC.
  DeviceContext(QFont font);
  // The device the font is measured on before painting begins.
  void UseDevice(QPaintDevice* device);
  // False when painting has not begun (or failed); the device is then unusable.
  bool Begin(QPaintDevice* device);
  bool Painting() const { return painter_ != nullptr; }
  // Called before each draw that is kept (a printer opens its next page here).
  virtual void BeforeDraw() {}

 private:
  bool Outside(const QRect& logical) const;
  // True while drawing can happen: painting has begun or its device is still to be made.
  bool Usable() const { return painter_ != nullptr || static_cast<bool>(makeDevice_); }
  bool ReadyFor(const QRect& logical);
  void Record(test::Drawn drawn);
  void FillPixels(const QRect& rect, HGDIOBJ brush);
  void DrawPlaced(QPoint baseline);
  std::unique_ptr<QPainter> painter_;
  QPaintDevice* device_ = nullptr;
  std::function<QPaintDevice*()> makeDevice_;
  QImage measure_;  // the device text is measured on until makeDevice_ has run
  QRegion clip_;
  QFont font_;
  QFontMetrics metrics_{QFont()};
  // A window's text is placed from the glyph table of its font (printers
  // keep the toolkit's full text drawing, which carries the characters).
  bool placeText_ = false;
  TextGlyphs* glyphs_ = nullptr;
  QFont deviceFont_;  // font_ as resolved for device_
  QRawFont rawFont_;  // deviceFont_ as the glyphs are drawn in
  PlacedText placed_;
  int height_ = 0;  // text cell height and ascent of font_ on device_
  int ascent_ = 0;
  std::vector<test::Drawn>* log_ = nullptr;
  QRect update_;
  QPoint origin_;
  QPoint current_;
  UINT align_ = TA_LEFT;
  int bkMode_ = OPAQUE;
  HGDIOBJ pen_ = BLACK_PEN;
  HGDIOBJ brush_ = WHITE_BRUSH;
};

}  // namespace platform
