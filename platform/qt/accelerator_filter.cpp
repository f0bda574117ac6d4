/*
 * Turns key presses in the main window into commands. A filter on the whole application lets
 * through to Translate the key presses of widgets inside the live main window. There a key is
 * tried as an MDI key, then as Enter for a screen reader, then as a character code in the
 * accelerator table, and the first that takes it keeps the widget from seeing it. Installing does
 * nothing until the QApplication exists.
 */
#include "platform/qt/accelerator_filter.h"

#include <QApplication>
#include <QKeyEvent>

#include "platform/application.h"
#include "platform/qt/accessible_state.h"
#include "platform/qt/app_state.h"
#include "platform/qt/cp1252.h"
#include "platform/qt/menu_impl.h"
#include "platform/qt/window_native.h"
#include "platform/qt/window_system.h"

namespace platform {
namespace {

// True when the key was the MDI interface's.
bool MdiKey(const QKeyEvent& key, HWND frame) {
  if (!(key.modifiers() & Qt::ControlModifier)) return false;
  if (key.key() != Qt::Key_F4 && key.key() != Qt::Key_F6) return false;
  WindowNative* client = FrameClient(frame);
  // With no document window open the key still counts as handled, so it reaches neither the
  // accelerator table nor the widget.
  if (!client || !client->activeChild) return true;
  if (key.key() == Qt::Key_F4)
    SendMessage(client->activeChild, WM_CLOSE, 0, 0);
  else
    MdiNext(client);
  return true;
}

bool Translate(const QKeyEvent& key, Application& app) {
  HWND main = app.MainWindow->HWindow;
  if (MdiKey(key, main)) return true;
  // While a screen reader listens, Enter activates a table window's current row.
  if (AccessibleEnter(key.key(), key.modifiers())) return true;
  int code = CharacterCode(key);
  int command = code && app.HAccTable ? app.HAccTable->CommandFor(code) : 0;
  if (!command) return false;
  HMENU menu = app.MainWindow->Attr.Menu;
  if (!(menu && menu->Grayed(command))) RouteCommand(main, command);
  return true;
}

class AcceleratorFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    Application* app = ActiveApplication();
    if (!app || !app->MainWindow || !NativeWindow::IsLive(app->MainWindow->HWindow)) return false;
    QWidget* mainWidget = app->MainWindow->HWindow->widget;
    if (!mainWidget || static_cast<QWidget*>(watched)->window() != mainWidget) return false;
    return Translate(static_cast<QKeyEvent&>(*event), *app);
  }
};

}  // namespace

int CharacterCode(const QKeyEvent& key) {
  Qt::KeyboardModifiers mods = key.modifiers();
  // A key with Alt gives a system character, which no accelerator is.
  if (mods & Qt::AltModifier) return 0;
  const bool ctrl = mods & Qt::ControlModifier;
  int k = key.key();
  // Ctrl+S gives Key_S - Key_A + 1 = 19.
  if (ctrl && k >= Qt::Key_A && k <= Qt::Key_Z) return k - Qt::Key_A + 1;
  switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return ctrl ? 10 : 13;  // Ctrl+Enter is a line feed
    case Qt::Key_Backspace: return ctrl ? 127 : 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Escape: return 27;
    default: break;
  }
  // Other keys with Ctrl stop here, before their text could be taken for a typed character.
  if (ctrl) return 0;
  QString text = key.text();
  if (text.size() != 1 || !FitsAnsi(text.at(0))) return 0;
  std::string ansi = ToAnsi(text);
  // The cast keeps codes above 127 positive: byte 0xE9 gives 233, where a signed char would give
  // -23.
  return ansi.empty() ? 0 : static_cast<unsigned char>(ansi[0]);
}

void InstallAcceleratorFilter() {
  static AcceleratorFilter* filter = nullptr;
  if (filter || !qApp) return;
  filter = new AcceleratorFilter(qApp);
  qApp->installEventFilter(filter);
}

}  // namespace platform
