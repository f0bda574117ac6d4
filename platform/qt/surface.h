// The persistent image of a painted window's client area, and its paint
// step. Internal to the platform.
//
// The image is kept at the screen's device pixel ratio; positions are
// logical pixels. Invalidation gathers an invalid region (and the part to
// erase); the paint step erases with the class background, then has the
// window object paint the invalid part through a DeviceContext whose update
// rectangle is that part and whose origin the scroller moved. GetDC draws
// into the same image, so its drawing stays until the next repaint. The
// widget only shows the image. What was drawn since the last erase is kept
// in a log for tests. The image is made only when something is drawn into
// it (or it is asked for): until then the window shows its background, so a
// window that its children cover, or that draws nothing, costs no memory.
//
// Does not: paint by itself when nothing is invalid, or scroll pixels (a
// scroll repaints).
#pragma once

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <vector>

#include "platform/testing/driver.h"

class Window;

namespace platform {

class DeviceContext;

class Surface {
 public:
  Surface(QWidget* shownOn, QColor background, bool eraseBackground);
  ~Surface();  // ends any GetDC context still out
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  // A new client size: keeps what still fits unless redrawAll, and
  // invalidates what must be painted again.
  void Resize(QSize size, bool redrawAll);
  QSize Size() const { return size_; }
  qreal PixelRatio() const;

  void Invalidate(const QRect& rect, bool erase);  // a null rect: all
  void InvalidateAll(bool erase) { Invalidate(QRect(), erase); }
  bool NeedsPaint() const { return !invalid_.isEmpty(); }
  // Erases and paints what is invalid, now. False when nothing was to do
  // or a GetDC context is still out on the image.
  bool PaintNow(Window& object);

  // A context for GetDC: the whole client area, origin at its top left.
  DeviceContext* OpenContext();
  void CloseContext(DeviceContext* dc);
  bool Owns(const DeviceContext* dc) const;

  // The image, made (as the background) when nothing was drawn yet.
  const QImage& Image();
  // False while nothing was drawn: the window shows Background().
  bool HasImage() const { return !image_.isNull(); }
  QColor Background() const { return background_; }
  const std::vector<test::Drawn>& Log() const { return log_; }

 private:
  void Erase(const QRegion& region);
  void Shown(const QRegion& region);
  QImage MakeImage(QSize size) const;
  QImage& Materialize();

  QPointer<QWidget> shownOn_;
  QColor background_;
  bool eraseBackground_;
  QSize size_;
  QImage image_;
  QRegion invalid_, erase_;
  std::vector<test::Drawn> log_;
  std::vector<DeviceContext*> open_;
  bool resizePending_ = false;
  QSize pendingSize_;
  bool pendingRedrawAll_ = false;
};

// The colour of a class background (a system colour index + 1).
QColor ClassBackground(int background);

}  // namespace platform
