// The scroller: units, ranges and positions of a window's view, and the
// scroll bar that moves it.
#include <QScrollBar>
#include <algorithm>

#include "platform/qt/accessible_state.h"
#include "platform/qt/device_context.h"
#include "platform/qt/scroll_bar.h"
#include "platform/qt/window_native.h"
#include "platform/window.h"

// Keeps a view's position in units, clamped between 0 and the range, and mirrors its vertical part
// in the window's scroll bar. Moves made by the program and moves made on the bar meet in
// ScrollTo, which stores the position, then updates the bar, then repaints the window.
// SyncScrollBar blocks the bar's signals, so the mirroring does not come back as another move. The
// window and its scroller hold plain pointers to each other, which the constructor and destructor
// keep in step.
Scroller::Scroller(Window* window, int xUnit, int yUnit, long xRange, long yRange)
    : Owner(window), XUnit(xUnit), YUnit(yUnit), XRange(std::max(0L, xRange)), YRange(std::max(0L, yRange)) {
  if (Owner) {
    // A window has one scroller at a time: the replaced one loses its owner, so its later calls
    // and its destructor leave the window alone.
    if (Owner->AttachedScroller && Owner->AttachedScroller != this) Owner->AttachedScroller->Owner = nullptr;
    Owner->AttachedScroller = this;
  }
  platform::SyncScrollBar(this);
}

Scroller::~Scroller() {
  if (Owner && Owner->AttachedScroller == this) Owner->AttachedScroller = nullptr;
}

void Scroller::SetRange(long xRange, long yRange) {
  XRange = std::max(0L, xRange);
  YRange = std::max(0L, yRange);
  platform::SyncScrollBar(this);
  // The new ranges are stored before this because ScrollTo clamps to them: with YPos 70 and a new
  // YRange of 40 the view moves to 40.
  if (XPos > XRange || YPos > YRange) ScrollTo(std::min(XPos, XRange), std::min(YPos, YRange));
}

void Scroller::ScrollTo(long x, long y) {
  x = std::clamp(x, 0L, XRange);
  y = std::clamp(y, 0L, YRange);
  if (x == XPos && y == YPos) return;
  XPos = x;
  YPos = y;
  platform::SyncScrollBar(this);
  if (Owner && platform::AsWindowNative(Owner->HWindow)) {
    InvalidateRect(Owner->HWindow, nullptr, TRUE);
    UpdateWindow(Owner->HWindow);
    platform::AccessibleViewMoved(Owner->HWindow);
  }
}

void Scroller::ScrollBy(long dx, long dy) { ScrollTo(XPos + dx, YPos + dy); }

void Scroller::BeginView(HDC dc) {
  if (!dc) return;
  long x = XPos * XUnit, y = YPos * YUnit;
  // The origin is negative so that the current position lands at the top left: YPos 12 with a
  // YUnit of 16 gives -192. The cap at 2^30 keeps the cast within int.
  dc->SetOrigin(QPoint(static_cast<int>(-std::min(x, 1L << 30)), static_cast<int>(-std::min(y, 1L << 30))));
}

namespace platform {

void SyncScrollBar(Scroller* scroller) {
  if (!scroller || !scroller->Owner) return;
  WindowNative* window = AsWindowNative(scroller->Owner->HWindow);
  if (!window || !window->vscroll) return;
  QScrollBar* bar = window->vscroll;
  QSignalBlocker block(bar);
  bar->setTracking(scroller->TrackMode);
  bar->setRange(0, static_cast<int>(std::min(scroller->YRange, 0x7FFFFFFFL)));
  bar->setSingleStep(std::max(1, scroller->YLine));
  bar->setPageStep(std::max(1, scroller->YPage));
  // While the user holds the slider the bar keeps its own value, so a repaint cannot pull it away
  // from the mouse.
  if (!bar->isSliderDown()) bar->setValue(static_cast<int>(scroller->YPos));
  bar->setEnabled(scroller->YRange > 0);
}

void AttachScrollBar(WindowNative* window) {
  if (!window->vscroll) return;
  QScrollBar* bar = window->vscroll;
  // A bar whose window is gone finds no native window: the move is dropped.
  auto scrollerOf = [bar]() -> Scroller* {
    auto* w = dynamic_cast<WindowNative*>(NativeWindow::FromWidget(bar));
    return w && !w->dying && w->object ? w->object->AttachedScroller : nullptr;
  };
  QObject::connect(bar, &QScrollBar::valueChanged, bar, [scrollerOf](int value) {
    if (Scroller* s = scrollerOf()) s->ScrollTo(s->XPos, value);
  });
  // Line and page steps are the scroller's, read when they happen.
  QObject::connect(bar, &QScrollBar::actionTriggered, bar, [bar, scrollerOf](int action) {
    Scroller* s = scrollerOf();
    if (!s) return;
    long step = 0;
    switch (action) {
      case QAbstractSlider::SliderSingleStepAdd: step = s->YLine; break;
      case QAbstractSlider::SliderSingleStepSub: step = -s->YLine; break;
      case QAbstractSlider::SliderPageStepAdd: step = s->YPage; break;
      case QAbstractSlider::SliderPageStepSub: step = -s->YPage; break;
      default: return;
    }
    s->ScrollBy(0, step);
    // Qt emits actionTriggered before it adopts the slider position as the value, so this replaces
    // the bar's own step with the clamped YPos. The scroller is looked up again because ScrollBy
    // repaints, which runs window code.
    if ((s = scrollerOf())) bar->setSliderPosition(static_cast<int>(s->YPos));
  });
  QObject::connect(bar, &QScrollBar::sliderPressed, bar, [bar, scrollerOf] {
    if (Scroller* s = scrollerOf()) bar->setTracking(s->TrackMode);
  });
  if (window->object) SyncScrollBar(window->object->AttachedScroller);
}

}  // namespace platform
