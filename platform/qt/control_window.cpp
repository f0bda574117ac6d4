/*
 * Gives the dialog controls one way to read and set their text and checked state, whatever Qt
 * widget lies behind them. Calls on a control whose widget is gone do nothing, or return an empty
 * or false value, except that static text is still kept and returned.
 */
#include "platform/qt/control_window.h"

#include "platform/qt/mnemonic.h"

namespace platform {

bool ControlWindow::TakesFocus() const {
  return kind_ != ControlKind::Static && kind_ != ControlKind::GroupBox && widget && widget->isEnabled();
}

StaticWindow::StaticWindow(QLabel* label, NativeWindow* dialog, int id)
    : ControlWindow(label, dialog, id, ControlKind::Static) {}

void StaticWindow::SetText(const QString& text) {
  text_ = text;
  if (!Label()) return;
  // A label reads its '&' marks (and "&&") only when it has a buddy.
  Label()->setText(Label()->buddy() ? text : WithoutMnemonicMarks(text));
}

// The text is set again because the buddy decides how its marks are treated; text_ keeps them, so
// they come back when a buddy is set later.
void StaticWindow::SetBuddy(QWidget* buddy) {
  if (!Label()) return;
  Label()->setBuddy(buddy);
  SetText(text_);
}

void GroupBoxWindow::SetText(const QString& text) {
  if (auto* box = static_cast<QGroupBox*>(widget.data())) box->setTitle(text);
}

QString GroupBoxWindow::Text() const {
  auto* box = static_cast<QGroupBox*>(widget.data());
  return box ? box->title() : QString();
}

EditWindow::EditWindow(QLineEdit* edit, NativeWindow* dialog, int id)
    : ControlWindow(edit, dialog, id, ControlKind::Edit), validator_(new EditValidator(edit)) {
  edit->setValidator(validator_);
}

void EditWindow::SetText(const QString& text) {
  if (Edit()) validator_->SetProgramText(TabsShown(text));
}

QString EditWindow::Text() const { return Edit() ? TabsRead(Edit()->text()) : QString(); }

// Qt calls this for a user's click but not for setChecked, so a program's change does not run the
// callback. The button is already on when selected runs.
void AutoRadioButton::nextCheckState() {
  setChecked(true);
  if (selected) selected(this);
}

void ButtonWindow::SetText(const QString& text) {
  if (Button()) Button()->setText(text);
}

QString ButtonWindow::Text() const { return Button() ? Button()->text() : QString(); }

bool ButtonWindow::Checked() const { return Button() && Button()->isCheckable() && Button()->isChecked(); }

void ButtonWindow::SetChecked(bool on) {
  if (Button() && Button()->isCheckable()) Button()->setChecked(on);
}

}  // namespace platform
