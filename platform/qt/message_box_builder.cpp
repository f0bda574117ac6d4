#include "platform/qt/message_box_builder.h"

#include <QPushButton>

#include "platform/qt/cp1252.h"
#include "platform/qt/native_window.h"
#include "platform/qt/window_native_size.h"

namespace platform {
namespace {

constexpr UINT ButtonsMask = 0x000F;
constexpr UINT IconMask = 0x00F0;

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

QMessageBox::StandardButton EscapeButton(UINT style) {
  switch (EscapeAnswer(style)) {
    case IDCANCEL: return QMessageBox::Cancel;
    case IDNO: return QMessageBox::No;
    default: return QMessageBox::Ok;
  }
}

QWidget* OwnerWidget(HWND owner, UINT style) {
  if ((style & MB_TASKMODAL) || !NativeWindow::IsLive(owner) || !owner->widget) return nullptr;
  return owner->widget->window();
}

}  // namespace

int EscapeAnswer(UINT style) {
  switch (style & ButtonsMask) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL: return IDCANCEL;
    case MB_YESNO: return IDNO;
    default: return IDOK;
  }
}

std::unique_ptr<QMessageBox> BuildMessageBox(HWND owner, const char* text, const char* caption, UINT style) {
  std::unique_ptr<QMessageBox> box = std::make_unique<SizedMessageBox>(OwnerWidget(owner, style));
  box->setTextFormat(Qt::PlainText);
  box->setText(FromAnsi(text));
  box->setWindowTitle(FromAnsi(caption));
  box->setIcon(IconOf(style));
  QList<QMessageBox::StandardButton> buttons = Buttons(style);
  for (QMessageBox::StandardButton b : buttons) box->addButton(b);
  box->setDefaultButton(buttons.front());
  box->setEscapeButton(EscapeButton(style));
  box->setWindowModality(Qt::ApplicationModal);
  return box;
}

int MessageBoxAnswer(const QMessageBox& box, UINT style) {
  switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Ok: return IDOK;
    case QMessageBox::Cancel: return IDCANCEL;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    default: return EscapeAnswer(style);
  }
}

}  // namespace platform
