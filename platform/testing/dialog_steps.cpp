// Dialog steps as a person does them: keys go to the focused control as key
// events (so edits refuse what they refuse), buttons are clicked (a disabled
// one does nothing), the window's Close is a close request.
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <gtest/gtest.h>

#include "platform/qt/cp1252.h"
#include "platform/qt/dialog_window.h"
#include "platform/qt/table_window.h"
#include "platform/testing/scripted_user_impl.h"

namespace platform::test {
namespace {

// Asked afresh for each key, because a key such as Tab or Enter may move the focus. focusWidget()
// also answers when the window is not the active one, and the dialog itself takes the key while no
// child has the focus.
QWidget* FocusTarget(DialogWindow& window) {
  QWidget* focused = window.Widget()->focusWidget();
  return focused ? focused : window.Widget();
}

// sendEvent delivers synchronously and does not take ownership, so both events can live on the
// stack, and the handlers of the press have run before the release is sent.
void SendKey(QWidget* target, int key, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(target, &release);
}

// Qt's key codes for printable ASCII equal the character codes, with letters in upper case: 'c'
// gives Key_A + 2, which is Key_C, and '5' gives 0x35, which is Key_5. Other characters have no
// code here and reach the edit through the event's text alone. The view must not be empty.
int KeyOf(QStringView character) {
  QChar c = character.front();
  if (c.unicode() >= 'a' && c.unicode() <= 'z') return Qt::Key_A + (c.unicode() - 'a');
  if (c.unicode() >= 0x20 && c.unicode() < 0x7F) return c.unicode();
  return Qt::Key_unknown;
}

void SendCharacterCode(QWidget* target, int code) {
  switch (code) {
    case 13: SendKey(target, Qt::Key_Return, QStringLiteral("\r")); break;
    case 27: SendKey(target, Qt::Key_Escape, QString(QChar(27))); break;
    case 8: SendKey(target, Qt::Key_Backspace, QString(QChar(8))); break;
    case 9: SendKey(target, Qt::Key_Tab, QStringLiteral("\t")); break;
    // Any other code becomes one UTF-16 unit: 65 sends Key_A with the text "A", 233 sends
    // Key_unknown with "é".
    default: {
      QString text(QChar(static_cast<char16_t>(code)));
      SendKey(target, KeyOf(text), text);
    }
  }
}

void SendArrow(QWidget* target, ArrowKey key) {
  // Indexed by the enum's value, so the order must stay that of ArrowKey: Left is 2 and picks
  // Key_Left.
  static const Qt::Key keys[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right};
  SendKey(target, keys[static_cast<int>(key)], QString());
}

// Clicks into the control: it takes the focus, the caret at the end.
bool ClickInto(ControlWindow& control) {
  // The callers stop on false, which is what makes a step on a disabled control do nothing.
  if (!control.widget->isEnabled()) return false;
  control.widget->setFocus(Qt::MouseFocusReason);
  // Passing false drops any selection, so that typed or pasted text is added at the end instead of
  // replacing what is there.
  if (auto* edit = qobject_cast<QLineEdit*>(control.widget.data())) edit->end(false);
  return true;
}

void TypeText(DialogWindow& window, ControlWindow& control, const std::string& utf8) {
  if (!ClickInto(control)) return;
  QString text = QString::fromUtf8(utf8.c_str());
  for (qsizetype i = 0; i < text.size(); ++i) {
    // A character outside the basic plane is two UTF-16 units and must go as one key press: for
    // U+1F600 n is 2, and i advances by one here and one in the loop, past the low half.
    qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    QString character = text.mid(i, n);
    SendKey(FocusTarget(window), KeyOf(character), character);
    i += n - 1;
  }
}

void ClearControl(DialogWindow& window, ControlWindow& control) {
  if (!ClickInto(control)) return;
  // Done after ClickInto, which would drop the selection again. The Delete key then removes the
  // text, so the edit's own key handling decides; a control that is not a line edit gets just the
  // key.
  if (auto* edit = qobject_cast<QLineEdit*>(control.widget.data())) edit->selectAll();
  SendKey(FocusTarget(window), Qt::Key_Delete, QString());
}

void PasteInto(DialogWindow& window, ControlWindow& control, const std::string& utf8) {
  if (!ClickInto(control)) return;
  // The clipboard must hold the text before the key press reads it, and it keeps the text after
  // the step.
  QGuiApplication::clipboard()->setText(QString::fromUtf8(utf8.c_str()));
  // SendKey sends no modifiers, so the pair is built here. 22 is the control character of Ctrl+V.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QString(QChar(22)));
  QApplication::sendEvent(FocusTarget(window), &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier, QString(QChar(22)));
  QApplication::sendEvent(FocusTarget(window), &release);
}

// Null after the recorded failure, which does not stop the test; the callers test for it.
ButtonWindow* AsButton(ControlWindow& control, int resourceId) {
  auto* button = dynamic_cast<ButtonWindow*>(&control);
  if (!button) ADD_FAILURE() << "Control " << control.id << " of dialog " << resourceId << " is not a button";
  return button;
}

void SetCheck(ControlWindow& control, int resourceId, bool on) {
  ButtonWindow* button = AsButton(control, resourceId);
  // A box already as wanted gets no click. The limit of two ends the loop for a button that clicks
  // cannot bring to the wanted state, such as a disabled one or a radio button to be switched off.
  for (int clicks = 0; button && button->Checked() != on && clicks < 2; ++clicks) button->Button()->click();
}

// The row current, then space until its tick box is as wanted (a row
// without one does not change).
void TickTableRow(ControlWindow& control, int resourceId, int row, bool on) {
  auto* table = dynamic_cast<TableWindow*>(&control);
  if (!table) {
    ADD_FAILURE() << "Control " << control.id << " of dialog " << resourceId << " is not a table";
    return;
  }
  // Rows count from 0: a table of three takes 0 to 2.
  if (row < 0 || row >= table->Model()->rowCount()) {
    ADD_FAILURE() << "Table " << control.id << " of dialog " << resourceId << " has no row " << row;
    return;
  }
  if (!ClickInto(control)) return;
  // Must come before the keys, since the space bar acts on the current row.
  table->Table()->setCurrentIndex(table->Model()->index(row, 0));
  for (int presses = 0; table->Model()->Tick(row) != (on ? 1 : 0) && presses < 2; ++presses)
    SendKey(table->Table(), Qt::Key_Space, QStringLiteral(" "));
}

void CloseRequest(DialogWindow& window) {
  // Only asks: unlike QWidget::close(), the event alone does not hide the widget, so the dialog's
  // own handler settles what happens.
  QCloseEvent close;
  QApplication::sendEvent(window.Widget(), &close);
}

// Decides which steps have their id looked up. A new kind that acts on a control belongs both here
// and in RunOnControl, or it falls into a default case and does nothing.
bool NeedsControl(DialogStep::Kind kind) {
  return kind == DialogStep::Type || kind == DialogStep::Clear || kind == DialogStep::SetText || kind == DialogStep::Paste ||
         kind == DialogStep::Check || kind == DialogStep::Uncheck || kind == DialogStep::Click ||
         kind == DialogStep::TickRow || kind == DialogStep::UntickRow;
}

void RunOnControl(DialogWindow& window, int resourceId, const DialogStep& step, ControlWindow& control) {
  switch (step.kind) {
    case DialogStep::Type: TypeText(window, control, step.text); break;
    case DialogStep::Clear: ClearControl(window, control); break;
    case DialogStep::Paste: PasteInto(window, control, step.text); break;
    // Bypasses focus and keys, so it does not go through ClickInto's check for a disabled control.
    case DialogStep::SetText: control.SetText(QString::fromUtf8(step.text.c_str())); break;
    case DialogStep::Check: SetCheck(control, resourceId, true); break;
    case DialogStep::Uncheck: SetCheck(control, resourceId, false); break;
    case DialogStep::TickRow: TickTableRow(control, resourceId, step.key, true); break;
    case DialogStep::UntickRow: TickTableRow(control, resourceId, step.key, false); break;
    case DialogStep::Click:
      if (ButtonWindow* button = AsButton(control, resourceId)) button->Button()->click();
      break;
    default: break;
  }
}

}  // namespace

void RunDialogStep(DialogWindow& window, int resourceId, const DialogStep& step) {
  if (NeedsControl(step.kind)) {
    // Looked up when the step runs, not when it was built, so the step meets the controls as
    // earlier steps left them.
    ControlWindow* control = window.FindControl(step.id);
    if (!control) {
      ADD_FAILURE() << "Dialog " << resourceId << " has no control " << step.id;
      return;
    }
    RunOnControl(window, resourceId, step, *control);
    return;
  }
  switch (step.kind) {
    case DialogStep::Enter: SendCharacterCode(FocusTarget(window), 13); break;
    case DialogStep::Escape: SendCharacterCode(FocusTarget(window), 27); break;
    case DialogStep::Key: SendCharacterCode(FocusTarget(window), step.key); break;
    case DialogStep::Arrow: SendArrow(FocusTarget(window), static_cast<ArrowKey>(step.key)); break;
    case DialogStep::Close: CloseRequest(window); break;
    case DialogStep::Inspect:
      // Calling an empty std::function would throw, hence the test. The view is a temporary that
      // points at the live window, so a check must not keep it beyond the call.
      if (step.inspect) step.inspect(DialogView{resourceId, ToAnsi(window.Text()), &window});
      break;
    default: break;
  }
}

}  // namespace platform::test
