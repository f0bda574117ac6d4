// The drawing rules of a device context: text cells, exclusive rectangle
// edges, lines without their end point, the update rectangle's early drop.
// All fills are integer rectangles with antialiasing off, so every pixel a
// rule names is exactly the one drawn.
#include "platform/qt/device_context.h"

#include <QColor>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QPaintDevice>
#include <QString>
#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "platform/qt/cp1252.h"

namespace platform {
namespace {

bool IsPen(HGDIOBJ object) { return object == WHITE_PEN || object == BLACK_PEN || object == NULL_PEN; }

bool IsBrush(HGDIOBJ object) {
  return object == WHITE_BRUSH || object == LTGRAY_BRUSH || object == GRAY_BRUSH || object == BLACK_BRUSH ||
         object == NULL_BRUSH;
}

QColor PenColor(HGDIOBJ pen) { return pen == WHITE_PEN ? QColor(0xFF, 0xFF, 0xFF) : QColor(0, 0, 0); }

QColor BrushColor(HGDIOBJ brush) {
  switch (brush) {
    case LTGRAY_BRUSH: return QColor(0xC0, 0xC0, 0xC0);
    case GRAY_BRUSH: return QColor(0x80, 0x80, 0x80);
    case BLACK_BRUSH: return QColor(0, 0, 0);
    default: return QColor(0xFF, 0xFF, 0xFF);
  }
}

// The rectangle from a to b, both included.
QRect Span(QPoint a, QPoint b) {
  return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
               QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

// The em height in device pixels (the font's size without its leading).
int EmPixels(const QFont& font, const QPaintDevice* device) {
  if (font.pixelSize() > 0) return font.pixelSize();
  const int dpi = device ? device->logicalDpiY() : 96;
  return static_cast<int>(font.pointSizeF() * dpi / 72.0 + 0.5);
}

test::Drawn Entry(test::Drawn::Kind kind, QPoint a, QPoint b = QPoint()) {
  test::Drawn drawn{};
  drawn.kind = kind;
  drawn.x = a.x();
  drawn.y = a.y();
  drawn.x2 = b.x();
  drawn.y2 = b.y();
  return drawn;
}

const QPen& TextPen() {
  static const QPen pen(QColor(0, 0, 0));
  return pen;
}

}  // namespace

QFont SystemFont() {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(12);
  font.setWeight(QFont::Normal);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

DeviceContext::DeviceContext(QPaintDevice* device, QFont font, std::vector<test::Drawn>* log)
    : font_(std::move(font)), log_(log) {
  Begin(device);
}

DeviceContext::DeviceContext(std::function<QPaintDevice*()> makeDevice, qreal pixelRatio, QFont font,
                             std::vector<test::Drawn>* log)
    : makeDevice_(std::move(makeDevice)),
      measure_(1, 1, QImage::Format_RGB32),
      font_(std::move(font)),
      placeText_(true),
      log_(log) {
  measure_.setDevicePixelRatio(pixelRatio);
  UseDevice(&measure_);
}

DeviceContext::DeviceContext(QFont font) : font_(std::move(font)) {}

DeviceContext::~DeviceContext() { End(); }

void DeviceContext::UseDevice(QPaintDevice* device) {
  device_ = device;
  metrics_ = device ? QFontMetrics(font_, device) : QFontMetrics(font_);
  height_ = metrics_.height();
  ascent_ = metrics_.ascent();
  glyphs_ = placeText_ ? TextGlyphs::For(font_, device) : nullptr;
  if (glyphs_) {
    deviceFont_ = QFont(font_, device);
    rawFont_ = QRawFont::fromFont(deviceFont_);
  }
}

bool DeviceContext::Begin(QPaintDevice* device) {
  UseDevice(device);
  auto painter = std::make_unique<QPainter>();
  if (!device || !painter->begin(device)) return false;
  painter->setRenderHint(QPainter::Antialiasing, false);
  painter->setFont(font_);
  painter_ = std::move(painter);
  if (!clip_.isEmpty()) painter_->setClipRegion(clip_);
  if (!update_.isNull()) painter_->setClipRect(update_, clip_.isEmpty() ? Qt::ReplaceClip : Qt::IntersectClip);
  return true;
}

void DeviceContext::End() {
  if (painter_) painter_->end();
  painter_.reset();
}

// Kept draws are also clipped to the rectangle, within any clip the window
// code set on the painter (its exact invalid region).
void DeviceContext::SetUpdateRect(const QRect& rect) {
  update_ = rect;
  if (painter_ && !rect.isNull()) painter_->setClipRect(rect, Qt::IntersectClip);
}

void DeviceContext::SetClipRegion(const QRegion& region) {
  clip_ = region;
  if (painter_) painter_->setClipRegion(region, update_.isNull() ? Qt::ReplaceClip : Qt::IntersectClip);
}

void DeviceContext::SetOrigin(QPoint origin) { origin_ = origin; }

bool DeviceContext::Outside(const QRect& logical) const {
  return !update_.isNull() && !update_.intersects(logical);
}

// True when a draw covering logical (origin applied) is to be carried out;
// the first such draw makes the device when it is still to be made.
bool DeviceContext::ReadyFor(const QRect& logical) {
  if (!Usable() || Outside(logical)) return false;
  if (!painter_) {
    QPaintDevice* device = std::exchange(makeDevice_, nullptr)();
    if (!Begin(device)) return false;
  }
  BeforeDraw();
  return painter_ != nullptr;
}

void DeviceContext::Record(test::Drawn drawn) {
  if (!log_) return;
  drawn.align = align_;
  drawn.bkMode = bkMode_;
  drawn.pen = pen_;
  drawn.brush = brush_;
  log_->push_back(std::move(drawn));
}

void DeviceContext::FillPixels(const QRect& rect, HGDIOBJ brush) {
  if (brush == NULL_BRUSH || rect.isEmpty()) return;
  painter_->fillRect(rect, BrushColor(brush));
}

bool DeviceContext::TextOut(int x, int y, const char* text, int length) {
  if (length < 0 || (!text && length > 0)) return false;
  if (!Usable()) return false;
  const int top = y + origin_.y();
  // Rows above or below the update rectangle go before any shaping.
  if (!update_.isNull() && (top + height_ <= update_.top() || top > update_.bottom())) return true;
  std::string_view bytes(text ? text : "", static_cast<std::size_t>(length));
  // A tab is one character like any other: drawn as a blank the width of a
  // space, never expanded to a tab stop.
  std::string blanked;
  std::string_view drawn = bytes;
  if (drawn.find('\t') != std::string_view::npos) {
    blanked.assign(bytes);
    std::replace(blanked.begin(), blanked.end(), '\t', ' ');
    drawn = blanked;
  }
  // Text the glyph table places is measured and drawn without shaping it;
  // other printable text in the window's font is laid out once (and kept
  // for when it comes again); the rest is shaped in full, once to measure
  // and once to draw.
  bool placed = glyphs_ && glyphs_->Place(drawn, deviceFont_, placed_);
  if (glyphs_ && !placed) placed = glyphs_->LayOutKept(drawn, deviceFont_, rawFont_, placed_);
  const QString shown = placed ? QString() : FromAnsi(drawn);
  const int width = placed ? placed_.width : metrics_.horizontalAdvance(shown);
  const int left = x + origin_.x() - ((align_ & TA_RIGHT) ? width : 0);
  const QRect cell(left, top, width, height_);
  if (!ReadyFor(cell)) return Usable();
  if (bkMode_ == OPAQUE) painter_->fillRect(cell, QColor(0xFF, 0xFF, 0xFF));
  if (painter_->pen() != TextPen()) painter_->setPen(TextPen());
  if (placed)
    DrawPlaced(QPoint(left, top + ascent_));
  else
    painter_->drawText(QPoint(left, top + ascent_), shown);
  test::Drawn entry = Entry(test::Drawn::Text, QPoint(x + origin_.x(), top));
  entry.text.assign(bytes);
  Record(std::move(entry));
  return true;
}

void DeviceContext::DrawPlaced(QPoint baseline) {
  if (placed_.glyphs.empty()) return;
  QGlyphRun run;
  run.setRawFont(rawFont_);
  run.setRawData(placed_.glyphs.data(), placed_.positions.data(), static_cast<int>(placed_.glyphs.size()));
  painter_->drawGlyphRun(baseline, run);
}

UINT DeviceContext::SetTextAlign(UINT align) { return std::exchange(align_, align); }

int DeviceContext::SetBkMode(int mode) {
  if (mode != OPAQUE && mode != TRANSPARENT) return 0;
  return std::exchange(bkMode_, mode);
}

HGDIOBJ DeviceContext::Select(HGDIOBJ object) {
  if (IsPen(object)) return std::exchange(pen_, object);
  if (IsBrush(object)) return std::exchange(brush_, object);
  return -1;
}

bool DeviceContext::Rectangle(int left, int top, int right, int bottom) {
  if (!Usable()) return false;
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  const QRect whole(QPoint(left + origin_.x(), top + origin_.y()), QPoint(right + origin_.x() - 1, bottom + origin_.y() - 1));
  if (whole.isEmpty()) return true;
  if (!ReadyFor(whole)) return Usable();
  if (pen_ == NULL_PEN) {
    FillPixels(whole, brush_);
  } else {
    FillPixels(whole.adjusted(1, 1, -1, -1), brush_);
    const QColor ink = PenColor(pen_);
    painter_->fillRect(QRect(whole.left(), whole.top(), whole.width(), 1), ink);
    painter_->fillRect(QRect(whole.left(), whole.bottom(), whole.width(), 1), ink);
    painter_->fillRect(QRect(whole.left(), whole.top(), 1, whole.height()), ink);
    painter_->fillRect(QRect(whole.right(), whole.top(), 1, whole.height()), ink);
  }
  Record(Entry(test::Drawn::Rectangle, QPoint(left, top) + origin_, QPoint(right, bottom) + origin_));
  return true;
}

void DeviceContext::MoveTo(int x, int y) { current_ = QPoint(x, y); }

bool DeviceContext::LineTo(int x, int y) {
  if (!Usable()) return false;
  const QPoint from = current_ + origin_;
  const QPoint to = QPoint(x, y) + origin_;
  current_ = QPoint(x, y);
  if (from == to || !ReadyFor(Span(from, to))) return Usable();
  if (pen_ != NULL_PEN) {
    const QColor ink = PenColor(pen_);
    if (from.y() == to.y() || from.x() == to.x()) {
      // Axis-aligned: one rectangle from the start up to the pixel before the end.
      const QPoint step((to.x() > from.x()) - (to.x() < from.x()), (to.y() > from.y()) - (to.y() < from.y()));
      painter_->fillRect(Span(from, to - step), ink);
    } else {
      // Bresenham, every pixel but the last; 1 by 1 fills keep them exact at any pixel ratio.
      const int dx = std::abs(to.x() - from.x()), sx = from.x() < to.x() ? 1 : -1;
      const int dy = -std::abs(to.y() - from.y()), sy = from.y() < to.y() ? 1 : -1;
      int err = dx + dy;
      for (QPoint p = from; p != to;) {
        painter_->fillRect(QRect(p, QSize(1, 1)), ink);
        const int e2 = 2 * err;
        if (e2 >= dy) { err += dy; p.rx() += sx; }
        if (e2 <= dx) { err += dx; p.ry() += sy; }
      }
    }
  }
  Record(Entry(test::Drawn::Line, from, to));
  return true;
}

TEXTMETRIC DeviceContext::Metrics() const {
  const QFontMetrics metrics = painter_ ? painter_->fontMetrics()
                               : device_ ? QFontMetrics(font_, device_)
                                         : QFontMetrics(font_);
  TEXTMETRIC tm;
  tm.tmHeight = metrics.height();
  tm.tmAscent = metrics.ascent();
  tm.tmDescent = metrics.descent();
  tm.tmInternalLeading = std::max(0, metrics.height() - EmPixels(font_, device_));
  tm.tmExternalLeading = std::max(0, metrics.leading());
  tm.tmAveCharWidth = metrics.averageCharWidth();
  tm.tmMaxCharWidth = metrics.maxWidth();
  return tm;
}

int DeviceContext::Escape(int, int, const char*, void*) { return 0; }

int DeviceContext::DeviceCaps(int index) const {
  if (!device_) return 0;
  // In logical pixels, the unit of every position.
  const qreal ratio = device_->devicePixelRatioF();
  if (index == HORZRES) return qRound(device_->width() / ratio);
  if (index == VERTRES) return qRound(device_->height() / ratio);
  return 0;
}

}  // namespace platform
