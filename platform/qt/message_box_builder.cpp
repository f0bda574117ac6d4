/*
 * Turns a message box style word into a configured Qt box and turns the closed box back into an
 * answer code. BuildMessageBox decodes buttons, icon and owner from the style, and
 * MessageBoxAnswer needs that same style again for a box closed without a button. EscapeAnswer is
 * the one place that decides what Esc means, used both when the box is built and when its answer
 * is read.
 */
#include "platform/qt/message_box_builder.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QProxyStyle>
#include <QPushButton>

#include "platform/qt/cp1252.h"
#include "platform/qt/native_window.h"
#include "platform/qt/window_native_size.h"

namespace platform {
namespace {

// Each field holds one number rather than a set of flags, so it is masked out and compared whole.
constexpr UINT ButtonsMask = 0x000F;
constexpr UINT IconMask = 0x00F0;

// The order matters: the first button becomes the default. An unknown button set falls back to OK
// alone.
QList<QMessageBox::StandardButton> Buttons(UINT style) {
  switch (style & ButtonsMask) {
    case MB_OKCANCEL: return {QMessageBox::Ok, QMessageBox::Cancel};
    case MB_YESNOCANCEL: return {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    case MB_YESNO: return {QMessageBox::Yes, QMessageBox::No};
    default: return {QMessageBox::Ok};
  }
}

QMessageBox::Icon IconOf(UINT style) {
  switch (style & IconMask) {
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

// The designed box's buttons: plain push buttons without icons, centred
// under the text, always in the order Yes, No, Cancel (or OK, Cancel),
// whatever order the desktop's own dialogs use.
class BoxButtonStyle : public QProxyStyle {
 public:
  // A fixed base style keeps the look independent of the desktop's own.
  BoxButtonStyle() : QProxyStyle(QStringLiteral("Fusion")) {}
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returned) const override {
    switch (hint) {
      case SH_DialogButtonLayout: return QDialogButtonBox::WinLayout;
      case SH_DialogButtonBox_ButtonsHaveIcons: return 0;
      case SH_MessageBox_CenterButtons: return 1;
      default: return QProxyStyle::styleHint(hint, option, widget, returned);
    }
  }
};

// Must run before the buttons are added: the button box gives a button its
// icon when it makes it.
void ApplyButtonLook(QMessageBox& box) {
  auto* style = new BoxButtonStyle;
  // setStyle does not take ownership, so the box becomes the parent and deletes the style with
  // itself.
  style->setParent(&box);
  box.setStyle(style);
  // A style set on a widget does not reach its children, so the button box is given it separately.
  if (auto* buttons = box.findChild<QDialogButtonBox*>()) buttons->setStyle(style);
}

// Swallows Esc and the window's Close in a box that has no answer for them.
class IgnoreEscapeAndClose : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Close) {
      // Returning true only stops the event here; ignoring it is what tells Qt that the close was
      // refused.
      event->ignore();
      return true;
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel)) return true;
    return QObject::eventFilter(watched, event);
  }
};

void ApplyEscapeRule(QMessageBox& box, UINT style) {
  switch (EscapeAnswer(style)) {
    case IDCANCEL: box.setEscapeButton(QMessageBox::Cancel); break;
    case IDOK: box.setEscapeButton(QMessageBox::Ok); break;
    // The filter is a child of the box and so lives as long as it does.
    default: box.installEventFilter(new IgnoreEscapeAndClose(&box)); break;
  }
}

QWidget* OwnerWidget(HWND owner, UINT style) {
  if ((style & MB_TASKMODAL) || !NativeWindow::IsLive(owner) || !owner->widget) return nullptr;
  // A control's handle may be passed as owner, so the box is attached to the top-level window
  // around it.
  return owner->widget->window();
}

}  // namespace

int EscapeAnswer(UINT style) {
  switch (style & ButtonsMask) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL: return IDCANCEL;
    case MB_YESNO: return 0;
    default: return IDOK;
  }
}

int UnansweredBoxAnswer(UINT style) {
  // Zero stands for "Esc has no answer", which happens for MB_YESNO; the result there is IDNO.
  const int answer = EscapeAnswer(style);
  return answer != 0 ? answer : IDNO;
}

std::unique_ptr<QMessageBox> BuildMessageBox(HWND owner, const char* text, const char* caption, UINT style) {
  return BuildMessageBox(owner, FromAnsi(text), FromAnsi(caption), style);
}

std::unique_ptr<QMessageBox> BuildMessageBox(HWND owner, const QString& text, const QString& caption, UINT style) {
  std::unique_ptr<QMessageBox> box = std::make_unique<SizedMessageBox>(OwnerWidget(owner, style));
  // Without this Qt could take text containing tags for rich text and not show it literally.
  box->setTextFormat(Qt::PlainText);
  box->setText(text);
  box->setWindowTitle(caption);
  box->setIcon(IconOf(style));
  ApplyButtonLook(*box);
  QList<QMessageBox::StandardButton> buttons = Buttons(style);
  for (QMessageBox::StandardButton b : buttons) box->addButton(b);
  // The default button, like the escape button set next, must already be in the box when it is
  // named.
  box->setDefaultButton(buttons.front());
  ApplyEscapeRule(*box, style);
  box->setWindowModality(Qt::ApplicationModal);
  return box;
}

int MessageBoxAnswer(const QMessageBox& box, UINT style) {
  // When nothing was clicked, clickedButton is null and standardButton gives NoButton, which lands
  // in the default case.
  switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Ok: return IDOK;
    case QMessageBox::Cancel: return IDCANCEL;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    default: return UnansweredBoxAnswer(style);
  }
}

}  // namespace platform
