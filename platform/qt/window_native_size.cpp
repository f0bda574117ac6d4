#include "platform/qt/window_native_size.h"

#include <QByteArray>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <functional>

namespace platform {
namespace {

constexpr Qt::WindowStates Enlarged = Qt::WindowMaximized | Qt::WindowFullScreen;

// The margins of the window's frame as the platform reports them (none
// before the window exists).
QMargins FrameMargins(const QWidget& window) {
  const QWindow* handle = window.windowHandle();
  return handle ? handle->frameMargins() : QMargins();
}

// The toolkit may deliver a window's new size before its new state: the
// size a maximized configure gives can reach the window while it still
// counts itself in the normal state. A window is therefore sized by its
// state only once the window system's events already queued have been
// delivered, never at once: two rounds of the event loop later (a round
// delivers the posted events, then the window system's), and later still
// while the window system holds a size the widget has not been given yet.
// That happens when a configure is read in the round the check falls in:
// the window system has applied it (its size and state) but the events
// that tell the widget are still queued, and a size set then would answer
// a maximized configure with the normal size.
constexpr int MostRoundsWaited = 100;

bool WindowSystemSizeDelivered(const QWidget& window) {
  const QWindow* handle = window.windowHandle();
  return !handle || !window.isVisible() || handle->geometry().size() == window.size();
}

void AfterDelivery(QObject& context, const QWidget& window, bool& pending, std::function<void()> then, int round) {
  QTimer::singleShot(0, &context, [&context, &window, &pending, then = std::move(then), round]() mutable {
    if (round < 2 || (!WindowSystemSizeDelivered(window) && round < MostRoundsWaited)) {
      AfterDelivery(context, window, pending, std::move(then), round + 1);
      return;
    }
    pending = false;
    then();
  });
}

void WhenQueuedEventsAreIn(QObject& context, const QWidget& window, bool& pending, std::function<void()> then) {
  if (pending) return;
  pending = true;
  AfterDelivery(context, window, pending, std::move(then), 1);
}

// Holds a window's designed size where the compositor owns sizes: no size
// bounds, the designed size (widened for the title) whenever the window is
// in the normal state.
class DesignedSize : public QObject {
 public:
  explicit DesignedSize(QWidget& window) : QObject(&window), window_(window) { window.installEventFilter(this); }

  void Set(QSize size) {
    designed_ = size;
    window_.setMinimumSize(0, 0);
    window_.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    Widen();
    if (window_.isVisible())
      BackToNormalLater();
    else
      window_.resize(normal_);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != &window_) return false;
    switch (event->type()) {
      case QEvent::ShowToParent:  // the frame margins are known now
      case QEvent::WindowTitleChange: Widen(); [[fallthrough]];
      case QEvent::Resize:
      case QEvent::WindowStateChange: BackToNormalLater(); break;
      default: break;
    }
    return false;
  }

 private:
  // The title bar's margins are known once the window is shown, and gone
  // while it is full screen: the last known ones hold.
  void Widen() {
    const QMargins frame = FrameMargins(window_);
    if (frame.top() > 0) titleBar_ = frame;
    normal_ = designed_;
    if (titleBar_.top() > 0)
      normal_.setWidth(std::max(designed_.width(),
                                TitleBarWidth(window_.windowTitle(), titleBar_) - titleBar_.left() - titleBar_.right()));
  }

  // A configured size in the normal state (an interactive resize, a tiling
  // layout) is a suggestion; the window keeps its own. Maximized or full
  // screen, it keeps the configured size.
  void BackToNormalLater() {
    WhenQueuedEventsAreIn(*this, window_, checkPending_, [this] {
      if (!(window_.windowState() & Enlarged) && window_.size() != normal_) window_.resize(normal_);
    });
  }

  QWidget& window_;
  QSize designed_;
  QSize normal_;
  QMargins titleBar_;
  bool checkPending_ = false;
};

DesignedSize* DesignedSizeOf(QWidget& window) {
  for (QObject* child : window.children())
    if (auto* held = dynamic_cast<DesignedSize*>(child)) return held;
  return nullptr;
}

// Fits the frame once, when it is first shown, unless the compositor has
// maximized it or made it full screen by then.
class FrameFit : public QObject {
 public:
  explicit FrameFit(QWidget& frame) : QObject(&frame), frame_(frame) { frame.installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != &frame_ || event->type() != QEvent::ShowToParent) return false;
    frame_.removeEventFilter(this);
    WhenQueuedEventsAreIn(*this, frame_, pending_, [this] {
      QScreen* screen = frame_.screen();
      if (screen && !(frame_.windowState() & Enlarged))
        frame_.resize(FittedFrameSize(frame_.size(), screen->availableGeometry().size(), FrameMargins(frame_)));
      deleteLater();
    });
    return false;
  }

 private:
  QWidget& frame_;
  bool pending_ = false;
};

}  // namespace

bool CompositorOwnsWindowSizes() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

void WaitForLateFrames() {
  // 0: no limit. Set whatever the environment says: any limit brings the
  // fault back on a machine busy enough.
  qputenv("QT_WAYLAND_FRAME_CALLBACK_TIMEOUT", "0");
}

void KeepDesignedSize(QWidget& window, QSize size) {
  if (!CompositorOwnsWindowSizes()) {
    window.setFixedSize(size);
    return;
  }
  DesignedSize* held = DesignedSizeOf(window);
  if (!held) held = new DesignedSize(window);
  held->Set(size);
}

QSize FittedFrameSize(QSize designed, QSize room, QMargins frame) {
  QSize whole = room.isValid() ? designed.boundedTo(room) : designed;
  QSize client = whole - QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
  return client.expandedTo(QSize(1, 1));
}

void FitFrameWhenShown(QWidget& frame) {
  if (CompositorOwnsWindowSizes()) new FrameFit(frame);
}

int TitleBarWidth(const QString& title, QMargins frame) {
  // The title bar's type, its window icon (22 pixels and two gaps of 5)
  // and its close, maximize and minimize buttons (18 pixels each, 5 apart,
  // 8 from the edge, and a gap of 5 before the title).
  QFont type;
  type.setPixelSize(14);
  const int text = QFontMetrics(type).horizontalAdvance(title);
  const int left = frame.left() + 5 + 22 + 5;
  const int right = frame.right() + 8 + 3 * 18 + 2 * 5 + 5;
  return text + 2 * std::max(left, right) + 2;
}

bool SizedMessageBox::event(QEvent* event) {
  if (!CompositorOwnsWindowSizes()) return QMessageBox::event(event);
  // Once shown the box's size is its designed size; laying itself out again
  // would fix a maximized box at it.
  if (event->type() == QEvent::LayoutRequest && DesignedSizeOf(*this)) return QDialog::event(event);
  const bool handled = QMessageBox::event(event);
  if (event->type() == QEvent::Show && minimumSize() == maximumSize()) KeepDesignedSize(*this, minimumSize());
  return handled;
}

}  // namespace platform
