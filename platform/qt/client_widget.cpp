/*
 * Connects Qt's events to the native window that owns each widget. Painting copies the owner's
 * surface image to the screen, while mouse, wheel and key events become focus changes, scrolling
 * or messages. A left press starts a drag, moves record its last position, and a timer scrolls
 * from that position until the button is released. Handlers check that the owner is still live
 * before they use it, since a widget can receive events when its owner is gone.
 */
#include "platform/qt/client_widget.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

#include "platform/qt/accessible_state.h"
#include "platform/qt/menu_rows.h"
#include "platform/qt/window_native.h"
#include "platform/qt/window_system.h"

namespace platform {
namespace {

constexpr int kAutoScrollMs = 50;

// The order matters: IsLive has to confirm the pointer before dying and object are read through
// it.
bool Alive(WindowNative* owner) { return owner && NativeWindow::IsLive(owner) && !owner->dying && owner->object; }

}  // namespace

ClientWidget::ClientWidget(QWidget* parent) : QWidget(parent) {
  // Qt no longer clears the background before a paint, so paintEvent must itself fill what the
  // image leaves bare.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::ClickFocus);
  autoScroll_.setInterval(kAutoScrollMs);
  connect(&autoScroll_, &QTimer::timeout, this, [this] { AutoScrollTick(); });
}

void ClientWidget::wheelEvent(QWheelEvent* event) {
  QScrollBar* bar = Alive(owner) ? owner->vscroll.data() : nullptr;
  if (!bar || !bar->isEnabled()) {
    QWidget::wheelEvent(event);
    return;
  }
  // The bar's own wheel handling: the desktop's lines a notch, its line step.
  const QPointF at = bar->mapFromGlobal(event->globalPosition());
  // The bar gets the position in its own coordinates. Its answer is copied back below, so a wheel
  // turn the bar does not accept is offered to the parent widget as usual.
  QWheelEvent forwarded(at, event->globalPosition(), event->pixelDelta(), event->angleDelta(), event->buttons(),
                        event->modifiers(), event->phase(), event->inverted(), event->source());
  QCoreApplication::sendEvent(bar, &forwarded);
  event->setAccepted(forwarded.isAccepted());
}

void ClientWidget::paintEvent(QPaintEvent* event) {
  // Runs before the image is read, so whatever it changes on the surface shows in this same paint.
  if (Alive(owner)) owner->PaintPending();
  QPainter painter(this);
  if (owner && NativeWindow::IsLive(owner)) {
    Surface& surface = owner->surface;
    for (const QRect& r : event->region()) {
      if (!surface.HasImage()) {
        painter.fillRect(r, surface.Background());
        continue;
      }
      const QImage& image = surface.Image();
      // The image is opaque: only what lies beyond it needs a fill.
      const QSizeF shown = image.deviceIndependentSize();
      // The casts round down, so a partly covered edge counts as bare: an image 150.5 wide covers
      // 150, and the rest is filled before the image is drawn.
      const QRect covered(0, 0, static_cast<int>(shown.width()), static_cast<int>(shown.height()));
      for (const QRect& bare : QRegion(r).subtracted(QRegion(covered))) painter.fillRect(bare, Qt::white);
      // The source rectangle is in image pixels: at a ratio of 2, a 30 by 40 area at (10, 20)
      // reads 60 by 80 pixels at (20, 40).
      painter.drawImage(r, image, QRectF(r.topLeft() * image.devicePixelRatio(), r.size() * image.devicePixelRatio()));
    }
  }
}

void ClientWidget::resizeEvent(QResizeEvent*) {
  if (Alive(owner)) owner->ClientResized(size());
}

void ClientWidget::mousePressEvent(QMouseEvent* event) {
  if (!Alive(owner)) return;
  // A click activates a document window (and gives it the focus); plain
  // child windows such as bars leave the focus where it is.
  if (owner->kind == WindowNative::Kind::MDIChild) {
    if (auto* client = AsWindowNative(owner->parent)) MdiActivate(client, owner);
  } else if (owner->kind == WindowNative::Kind::TopLevel) {
    SetFocus(owner);
  }
  if (event->button() == Qt::LeftButton) {
    dragging_ = true;
    dragPos_ = event->position().toPoint();
  }
}

void ClientWidget::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_ || !Alive(owner)) return;
  dragPos_ = event->position().toPoint();
  Scroller* scroller = owner->object->AttachedScroller;
  bool outside = dragPos_.y() < 0 || dragPos_.y() > height();
  if (scroller && scroller->AutoMode && outside) {
    // A running timer is left alone, because restarting it on every move would keep putting off
    // the next tick.
    if (!manualAutoScroll_ && !autoScroll_.isActive()) autoScroll_.start();
  } else {
    autoScroll_.stop();
  }
}

// Works from the last recorded position, so scrolling goes on while the mouse is held still
// outside the client.
void ClientWidget::AutoScrollTick() {
  if (!dragging_ || !Alive(owner)) return StopDrag();
  Scroller* scroller = owner->object->AttachedScroller;
  if (!scroller || !scroller->AutoMode) return;
  int distance = dragPos_.y() < 0 ? -dragPos_.y() : dragPos_.y() - height();
  if (distance <= 0) return;
  // One line for every ten pixels beyond the edge, at least one and at most a page: 35 pixels give
  // 3 lines, 4 give 1, and 500 with a YPage of 20 give 20. The inner max keeps the upper bound
  // from falling below the lower one.
  long lines = std::clamp<long>(distance / 10, 1, std::max(1, scroller->YPage));
  scroller->ScrollBy(0, dragPos_.y() < 0 ? -lines : lines);
}

void ClientWidget::StopDrag() {
  dragging_ = false;
  autoScroll_.stop();
}

void ClientWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) StopDrag();
}

void ClientWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!Alive(owner)) return;
  // Qt sends this event in place of the second press, so without the class style it has to count
  // as an ordinary press.
  if (event->button() != Qt::LeftButton || !(owner->classStyle & CS_DBLCLKS)) return mousePressEvent(event);
  QPoint p = event->position().toPoint();
  AccessibleRowClicked(this, p.y());
  SendMessage(owner, WM_LBUTTONDBLCLK, 0, MAKELONG(static_cast<WORD>(p.x()), static_cast<WORD>(p.y())));
}

void ClientWidget::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  if (Alive(owner) && (owner->kind == WindowNative::Kind::MDIChild || owner->kind == WindowNative::Kind::TopLevel))
    RecordFocus(owner);
}

void ClientWidget::keyPressEvent(QKeyEvent* event) {
  if (Alive(owner) && AccessibleTableKey(this, event->key(), event->modifiers())) return;
  QWidget::keyPressEvent(event);
}

BoxWidget::BoxWidget(QWidget* parent, bool border) : QWidget(parent), border(border) {}

void BoxWidget::paintEvent(QPaintEvent*) {
  if (!border) return;
  QPainter painter(this);
  painter.setPen(Qt::black);
  // A one-pixel outline reaches one pixel past the rectangle's size, so it is shrunk to keep the
  // right and bottom edges visible.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void BoxWidget::resizeEvent(QResizeEvent*) {
  if (owner && NativeWindow::IsLive(owner)) owner->LayoutOuter();
}

void BoxWidget::closeEvent(QCloseEvent* event) {
  // Ignoring the event stops Qt from hiding the window itself; what happens next is up to the
  // handling of WM_CLOSE.
  event->ignore();
  if (owner && NativeWindow::IsLive(owner) && !owner->dying) SendMessage(owner, WM_CLOSE, 0, 0);
}

FrameWidget::FrameWidget() : QMainWindow(nullptr), menus(new MenuRows(this)) { setMenuWidget(menus); }

void FrameWidget::closeEvent(QCloseEvent* event) {
  event->ignore();
  if (owner && NativeWindow::IsLive(owner) && !owner->dying) SendMessage(owner, WM_CLOSE, 0, 0);
}

}  // namespace platform
