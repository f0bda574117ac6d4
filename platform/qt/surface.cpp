/*
 * Keeps a window's drawing in an image and repaints the parts marked invalid. Resize and
 * Invalidate gather regions, PaintNow erases them and has the window object paint them through a
 * clipped context, and Shown asks the widget to update. Contexts from OpenContext draw into the
 * same image and log; while one is out, PaintNow refuses and Resize is put off until CloseContext
 * releases the last one.
 */
#include "platform/qt/surface.h"

#include <QPainter>
#include <algorithm>

#include "platform/qt/device_context.h"
#include "platform/window.h"

namespace platform {

QColor ClassBackground(int background) {
  switch (background - 1) {
    case COLOR_BACKGROUND: return QColor(0xC0, 0xC0, 0xC0);
    case COLOR_APPWORKSPACE: return QColor(0x80, 0x80, 0x80);
    default: return QColor(Qt::white);
  }
}

Surface::Surface(QWidget* shownOn, QColor background, bool eraseBackground)
    : shownOn_(shownOn), background_(background), eraseBackground_(eraseBackground) {}

// An existing image's ratio wins over the widget's, so that a context matches the pixels it draws
// on.
qreal Surface::PixelRatio() const {
  if (!image_.isNull()) return image_.devicePixelRatio();
  return shownOn_ ? shownOn_->devicePixelRatioF() : 1.0;
}

QImage Surface::MakeImage(QSize size) const {
  qreal ratio = shownOn_ ? shownOn_->devicePixelRatioF() : 1.0;
  QImage image(size * ratio, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(background_);
  return image;
}

// Growing from 100x80 to 120x80 without redrawAll keeps the old pixels and invalidates only the 20
// pixel strip at the right. While contexts are out, only the last size asked for counts, but a
// single redrawAll among the requests is enough to redraw everything.
void Surface::Resize(QSize size, bool redrawAll) {
  size = size.expandedTo(QSize(0, 0));
  if (!open_.empty()) {  // a GetDC painter holds the image: resize on release
    resizePending_ = true;
    pendingSize_ = size;
    pendingRedrawAll_ = pendingRedrawAll_ || redrawAll;
    return;
  }
  QRegion exposed(QRect(QPoint(0, 0), size));
  if (!redrawAll && !size_.isEmpty()) {
    // What was drawn stays; with no image yet, all of it is background.
    if (!image_.isNull()) {
      QImage fresh = MakeImage(size);
      QPainter keep(&fresh);
      keep.drawImage(0, 0, image_);
      keep.end();
      image_ = fresh;
    }
    exposed -= QRegion(QRect(QPoint(0, 0), size_));
  } else {
    log_.clear();
    image_ = QImage();  // made again by the next draw
  }
  size_ = size;
  invalid_ &= QRegion(QRect(QPoint(0, 0), size));
  erase_ &= QRegion(QRect(QPoint(0, 0), size));
  invalid_ += exposed;
  erase_ += exposed;
  Shown(QRegion(QRect(QPoint(0, 0), size)));
}

void Surface::Invalidate(const QRect& rect, bool erase) {
  QRect all(QPoint(0, 0), size_);
  QRect part = rect.isNull() ? all : rect.intersected(all);
  if (part.isEmpty()) return;
  invalid_ += part;
  if (erase) erase_ += part;
  if (shownOn_) shownOn_->update(part);
}

void Surface::Erase(const QRegion& region) {
  if (region.isEmpty()) return;
  // Cleared for a partial erase too, and even when the background is not to be erased.
  log_.clear();
  if (!eraseBackground_ || image_.isNull()) return;  // no image: all background already
  if (QRegion(QRect(QPoint(0, 0), size_)).subtracted(region).isEmpty()) {
    image_.fill(background_);  // all of it: no painter needed
    return;
  }
  QPainter painter(&image_);
  for (const QRect& r : region) painter.fillRect(r, background_);
}

bool Surface::PaintNow(Window& object) {
  if (invalid_.isEmpty() || !open_.empty() || size_.isEmpty()) return false;
  // Taken and cleared before painting, so that what Paint itself invalidates stays for the next
  // pass.
  QRegion region = invalid_;
  QRegion erase = erase_ & region;
  invalid_ = QRegion();
  erase_ = QRegion();
  Erase(erase);
  {
    DeviceContext dc([this] { return &Materialize(); }, PixelRatio(), SystemFont(), &log_);
    QRect bounds = region.boundingRect();
    dc.SetClipRegion(region);
    dc.SetUpdateRect(bounds);
    if (object.AttachedScroller && object.AttachedScroller->AutoOrg) object.AttachedScroller->BeginView(&dc);
    QRect logical = bounds.translated(-dc.Origin());
    // QRect's right and bottom are the last pixel inside, RECT's the first outside: bounds from y
    // 40, 20 high, with an origin of (0, -200), give top 240 and bottom 260.
    RECT update{logical.left(), logical.top(), logical.right() + 1, logical.bottom() + 1};
    object.Paint(&dc, update);
  }
  Shown(region);
  return true;
}

// The contexts go first, while the image and log they draw into still exist.
Surface::~Surface() {
  for (DeviceContext* dc : open_) delete dc;
}

QImage& Surface::Materialize() {
  // A painter cannot open on an image without pixels, so an empty window gets one pixel.
  if (image_.isNull()) image_ = MakeImage(size_.isEmpty() ? QSize(1, 1) : size_);
  return image_;
}

const QImage& Surface::Image() { return Materialize(); }

DeviceContext* Surface::OpenContext() {
  // Made on its first draw: a context taken to measure text costs no image.
  open_.push_back(new DeviceContext([this] { return &Materialize(); }, PixelRatio(), SystemFont(), &log_));
  return open_.back();
}

bool Surface::Owns(const DeviceContext* dc) const { return std::find(open_.begin(), open_.end(), dc) != open_.end(); }

void Surface::CloseContext(DeviceContext* dc) {
  if (!Owns(dc)) return;
  open_.erase(std::find(open_.begin(), open_.end(), dc));
  delete dc;
  Shown(QRegion(QRect(QPoint(0, 0), size_)));
  if (open_.empty() && resizePending_) {
    resizePending_ = false;
    bool all = pendingRedrawAll_;
    pendingRedrawAll_ = false;
    Resize(pendingSize_, all);
  }
}

void Surface::Shown(const QRegion& region) {
  if (shownOn_) shownOn_->update(region);
}

}  // namespace platform
