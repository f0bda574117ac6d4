// Test input through the paths real input takes: key events to the focused
// widget of the main window (so the accelerator translation sees them),
// menu actions, button clicks, mouse events and scroll bar actions.
#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPointer>

#include "platform/application.h"
#include "platform/qt/app_state.h"
#include "platform/qt/client_widget.h"
#include "platform/qt/menu_impl.h"
#include "platform/qt/window_native.h"
#include "platform/qt/window_system.h"
#include "platform/testing/driver.h"

namespace platform::test {
namespace {

QWidget* WidgetOf(HWND wnd) {
  // A window native gives its client widget. For other handles IsLive is asked before wnd->widget
  // is read, and a handle that is not live gives null.
  if (auto* window = AsWindowNative(wnd)) return window->client;
  return NativeWindow::IsLive(wnd) ? wnd->widget.data() : nullptr;
}

// Where a key goes: wnd, else the focused window when it is in the main
// window, else the main window's own focus widget.
QWidget* KeyTarget(HWND wnd) {
  // An explicit wnd has no fallback: when it yields no widget, SendKey sends nothing.
  if (wnd) return WidgetOf(wnd);
  Application* app = ActiveApplication();
  QWidget* main = app && app->MainWindow ? WidgetOf(app->MainWindow->HWindow) : nullptr;
  if (!main) return QApplication::focusWidget();
  QWidget* top = main->window();
  QWidget* focused = WidgetOf(FocusRecord());
  // Focus inside another top-level window is passed over; the key then goes to the main window's
  // own focus widget, or to the top-level widget when it has none.
  if (focused && focused->window() == top) return focused;
  return top->focusWidget() ? top->focusWidget() : top;
}

// A person acts on what the screen shows: pending events and paints are
// done before each input, as the message loop does them while it waits.
void Settle() {
  ProcessEvents();
  for (QWidget* widget : QApplication::allWidgets()) {
    auto* client = dynamic_cast<ClientWidget*>(widget);
    if (client && client->isVisible() && client->owner && NativeWindow::IsLive(client->owner))
      client->owner->PaintPending();
  }
}

void SendKey(HWND wnd, int key, Qt::KeyboardModifiers mods, const QString& text) {
  Settle();
  // Handling the press may destroy the target, for example when the key closes its window. The
  // QPointer then turns null and the release is dropped instead of going to a deleted widget.
  QPointer<QWidget> target = KeyTarget(wnd);
  if (!target) return;
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QCoreApplication::sendEvent(target, &press);
  if (!target) return;
  QKeyEvent release(QEvent::KeyRelease, key, mods, text);
  QCoreApplication::sendEvent(target, &release);
}

void SendMouse(QWidget* widget, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons) {
  if (!widget) return;
  // The buttons argument is the set still held after the event, which is why a release is sent
  // with NoButton and a press or a drag move with LeftButton.
  QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), Qt::LeftButton, buttons, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &event);
}

QScrollBar* BarOf(HWND wnd) {
  auto* window = AsWindowNative(wnd);
  return window ? window->vscroll.data() : nullptr;
}

void SendWheel(QWidget* widget, QPoint pos, int notches) {
  if (!widget) return;
  // Qt counts 120 units of angle for one notch of a common wheel, positive away from the user:
  // notches = -2 gives -240, a turn downwards. The pixel delta stays null.
  QWheelEvent event(QPointF(pos), QPointF(widget->mapToGlobal(pos)), QPoint(), QPoint(0, 120 * notches),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(widget, &event);
}

}  // namespace

void PressCtrl(char letter, HWND wnd) {
  char upper = (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 'a' + 'A') : letter;
  // The text is the control character of the letter: 'o' becomes 'O' (79), the key is Key_A + 14
  // and the text is 79 - 64 = 15. The arithmetic holds for letters only.
  SendKey(wnd, Qt::Key_A + (upper - 'A'), Qt::ControlModifier, QString(QChar(upper - 64)));
}

void PressEnterKey(HWND wnd) { SendKey(wnd, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")); }
void PressBackspaceKey(HWND wnd) { SendKey(wnd, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b")); }

void PressKeyChord(const char* chord, HWND wnd) {
  QKeySequence sequence = QKeySequence::fromString(QString::fromUtf8(chord), QKeySequence::PortableText);
  if (sequence.isEmpty()) return;
  // Only the first combination of a sequence is sent; "Ctrl+K, Ctrl+C" would press just Ctrl+K.
  QKeyCombination combination = sequence[0];
  int key = combination.key();
  Qt::KeyboardModifiers mods = combination.keyboardModifiers();
  QString text;
  // Derives the character a keyboard would deliver along with the key. Ctrl+O gives 15, while
  // Ctrl+F4 matches no branch and carries empty text. Qt's letter key codes are those of the
  // capitals, so the chord "A" types 'A' with or without Shift.
  if ((mods & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z) text = QChar(key - Qt::Key_A + 1);
  else if (key == Qt::Key_Return || key == Qt::Key_Enter) text = QStringLiteral("\r");
  else if (key == Qt::Key_Escape) text = QChar(27);
  else if (key == Qt::Key_Tab) text = QStringLiteral("\t");
  else if (key == Qt::Key_Backspace) text = QStringLiteral("\b");
  else if (key >= 0x20 && key < 0x7F && !(mods & Qt::ControlModifier)) text = QChar(key);
  SendKey(wnd, key, mods, text);
}

bool ChooseMenu(int commandId) {
  Settle();
  Application* app = ActiveApplication();
  if (!app || !app->MainWindow || !app->MainWindow->Attr.Menu) return false;
  return app->MainWindow->Attr.Menu->Choose(commandId);
}

void ClickChild(HWND parent, int id) {
  Settle();
  HWND child = GetDlgItem(parent, id);
  // A missing child, or one that is not a button, is passed over silently.
  if (auto* button = child ? qobject_cast<QAbstractButton*>(child->widget.data()) : nullptr) button->click();
}

void DoubleClick(HWND wnd, int x, int y) {
  Settle();
  // Sends the order Qt itself uses, in which the second press is replaced by the double-click
  // event. If a handler destroys the widget part way, the pointer turns null and SendMouse ignores
  // the rest.
  QPointer<QWidget> widget = WidgetOf(wnd);
  QPoint at(x, y);
  SendMouse(widget, QEvent::MouseButtonPress, at, Qt::LeftButton);
  SendMouse(widget, QEvent::MouseButtonRelease, at, Qt::NoButton);
  SendMouse(widget, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
  SendMouse(widget, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

void TurnWheel(HWND wnd, int notches, int x, int y) {
  Settle();
  SendWheel(WidgetOf(wnd), QPoint(x, y), notches);
}

void TurnWheelOverScrollBar(HWND wnd, int notches) {
  Settle();
  QScrollBar* bar = BarOf(wnd);
  if (bar) SendWheel(bar, QPoint(bar->width() / 2, bar->height() / 2), notches);
}

void ScrollLineDown(HWND wnd, int times) {
  Settle();
  // The bar is looked up again for each step, because the action runs the window's scroll
  // handling, which may take the bar away.
  for (int i = 0; i < times; ++i)
    if (QScrollBar* bar = BarOf(wnd)) bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
}

void ScrollLineUp(HWND wnd, int times) {
  Settle();
  for (int i = 0; i < times; ++i)
    if (QScrollBar* bar = BarOf(wnd)) bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
}

void ScrollPageDown(HWND wnd) {
  Settle();
  if (QScrollBar* bar = BarOf(wnd)) bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
}

void DragScrollBox(HWND wnd, long pos) {
  Settle();
  QScrollBar* bar = BarOf(wnd);
  if (!bar) return;
  // With the slider down, the new position counts as a drag by the user and not as a plain value
  // change. Qt bounds the position to the bar's range.
  bar->setSliderDown(true);
  bar->setSliderPosition(static_cast<int>(pos));
  // Looked up again before letting go, since handling the move may have removed the bar.
  if ((bar = BarOf(wnd))) bar->setSliderDown(false);
}

void DragOutside(HWND wnd, int x, int y, int x2, int y2, int ticks) {
  Settle();
  auto* window = AsWindowNative(wnd);
  if (!window || !window->client) return;
  QPointer<ClientWidget> client = window->client.data();
  // Set before the press, so that it already holds when the drag begins. Both it and the pressed
  // button last beyond this call, until ReleaseMouse ends them.
  client->SetManualAutoScroll(true);
  SendMouse(client, QEvent::MouseButtonPress, QPoint(x, y), Qt::LeftButton);
  if (client) SendMouse(client, QEvent::MouseMove, QPoint(x2, y2), Qt::LeftButton);
  // Each tick is asked for directly, so the number of steps does not depend on elapsed time; the
  // loop stops early if the client widget goes away.
  for (int i = 0; i < ticks && client; ++i) client->AutoScrollTick();
}

void ReleaseMouse(HWND wnd) {
  auto* window = AsWindowNative(wnd);
  if (!window || !window->client) return;
  // The release is reported at (0, 0), wherever the drag had got to. Its handler may destroy the
  // client, hence the second test before manual scrolling is switched off.
  SendMouse(window->client, QEvent::MouseButtonRelease, QPoint(0, 0), Qt::NoButton);
  if (window->client) window->client->SetManualAutoScroll(false);
}

}  // namespace platform::test
