// The widgets of a window object's native window: the client widget that
// shows the persistent image and turns mouse input into the window's
// messages, the outer box (border, client, scroll bar) of plain and MDI
// windows, and the main frame's top-level window with its menu bar.
// Internal to the platform.
//
// Does not: paint anything but the image and the border; keys are
// translated by the accelerator filter, not here.
#pragma once

#include <QMainWindow>
#include <QTimer>
#include <QWidget>

namespace platform {

class WindowNative;

class ClientWidget : public QWidget {
 public:
  explicit ClientWidget(QWidget* parent);
  WindowNative* owner = nullptr;

  // Automatic scrolling while the left button drags outside the client.
  void AutoScrollTick();
  bool Dragging() const { return dragging_; }
  // Tests step the automatic scrolling themselves instead of the timer.
  void SetManualAutoScroll(bool manual) { manualAutoScroll_ = manual; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  // The wheel over the client scrolls as over the window's scroll bar.
  void wheelEvent(QWheelEvent* event) override;
  // The keys that move a table window's current row (accessible_state.h).
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void StopDrag();
  QTimer autoScroll_;
  QPoint dragPos_;
  bool dragging_ = false;
  bool manualAutoScroll_ = false;
};

// The outer widget of a plain, top-level or MDI window: a one-pixel black
// border when the style asks for one, the client widget and scroll bar.
class BoxWidget : public QWidget {
 public:
  BoxWidget(QWidget* parent, bool border);
  WindowNative* owner = nullptr;
  bool border;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
};

class MenuRows;

// The MDI frame's top-level window; closing it runs the close procedure.
// Its menu bar wraps onto more rows when the frame is narrow.
class FrameWidget : public QMainWindow {
 public:
  FrameWidget();
  WindowNative* owner = nullptr;
  MenuRows* menus = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
};

}  // namespace platform
