/*
 * Routes a dialog's key, focus and close events to its controls. Qt delivers events to
 * DialogWidget, which passes them to its DialogWindow; that finds the control concerned in
 * controls_ and focuses it, clicks it or runs the Dialog's handler. Cancelling takes the same path
 * as a click on control 2, so the widget does not close by itself: End() does that, setting
 * ending_ so that closeEvent lets the close through. The order of controls_ decides which of
 * several matches wins and where arrow keys and mnemonics go next.
 */
#include "platform/qt/dialog_window.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>

#include "platform/dialog.h"
#include "platform/qt/mnemonic.h"

namespace platform {

DialogWidget::DialogWidget(QWidget* parent, DialogWindow* window) : QDialog(parent), window_(window) {}

// QDialog::reject() is not called, so the dialog stays open unless the handler run here ends it.
void DialogWidget::reject() { window_->ControlClicked(IDCANCEL); }

namespace {

// 1 for Down and Right, -1 for Up and Left, 0 for any other key.
int ArrowStep(const QKeyEvent* event) {
  // The keypad flag is masked out because Qt may set it on arrow keys; with Ctrl, Alt or Shift
  // held the result is 0.
  if (event->modifiers() & ~Qt::KeypadModifier) return 0;
  switch (event->key()) {
    case Qt::Key_Down:
    case Qt::Key_Right: return 1;
    case Qt::Key_Up:
    case Qt::Key_Left: return -1;
    default: return 0;
  }
}

// The character of a plain (or shifted) letter or digit key, else null.
QChar MnemonicKey(const QKeyEvent* event) {
  if (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) return QChar();
  const QString text = event->text();
  // Space is no letter or digit, so it gives null and still reaches the button as its own press
  // key.
  if (text.size() != 1 || !text[0].isLetterOrNumber()) return QChar();
  return text[0];
}

}  // namespace

// Buttons would move an arrow key along the tab order themselves; the
// dialog moves it within the group instead. Edits keep their arrow keys.
// The focus reaching a control may move the default to another button.
bool DialogWidget::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) window_->ShowDefault();
  if (event->type() == QEvent::KeyPress && qobject_cast<QAbstractButton*>(watched)) {
    if (int step = ArrowStep(static_cast<QKeyEvent*>(event))) {
      window_->MoveInGroup(step);
      return true;
    }
    // A button takes no characters: the dialog reads them as mnemonics.
    QChar character = MnemonicKey(static_cast<QKeyEvent*>(event));
    // A character that no control marks falls through to the button's normal handling.
    if (!character.isNull() && window_->GoToMnemonic(character)) return true;
  }
  return QDialog::eventFilter(watched, event);
}

void DialogWidget::keyPressEvent(QKeyEvent* event) {
  bool plain = !(event->modifiers() & ~Qt::KeypadModifier);
  if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    window_->PressEnter();
  } else if (plain && event->key() == Qt::Key_Escape) {
    window_->ControlClicked(IDCANCEL);
  } else if (int step = ArrowStep(event)) {
    window_->MoveInGroup(step);
  } else {
    // Calls QWidget's handler, not QDialog's, which would act on Enter and Esc by its own rules.
    // The early return skips accept(), so the key can travel on to a parent.
    QWidget::keyPressEvent(event);
    return;
  }
  event->accept();
}

void DialogWidget::closeEvent(QCloseEvent* event) {
  if (window_->Ending()) {
    event->accept();
    return;
  }
  // The window's Close is the dialog's own business: the handler of control 2.
  event->ignore();
  window_->ControlClicked(IDCANCEL);
}

namespace {
QWidget* OwnerWidget(NativeWindow* parent) {
  return NativeWindow::IsLive(parent) ? parent->widget.data() : nullptr;
}
}  // namespace

// The widget is made before this object is complete, which works because DialogWidget's
// constructor only stores the window pointer.
DialogWindow::DialogWindow(Dialog& dialog, NativeWindow* parent)
    : NativeWindow(&dialog, new DialogWidget(OwnerWidget(parent), this), parent, dialog.Attr.Id),
      widget_(static_cast<DialogWidget*>(widget.data())) {}

DialogWindow::~DialogWindow() {
  // The controls go first, while the dialog widget that Qt parents live under still exists.
  // widget_ is a QPointer, so if Qt has already deleted the widget it is null and the delete does
  // nothing.
  controls_.clear();
  delete widget_.data();
}

void DialogWindow::SetText(const QString& text) {
  if (widget_) widget_->setWindowTitle(text);
}

QString DialogWindow::Text() const { return widget_ ? widget_->windowTitle() : QString(); }

Dialog& DialogWindow::Object() const { return *static_cast<Dialog*>(object); }

void DialogWindow::AddControl(std::unique_ptr<ControlWindow> control) {
  // The filter is what brings a control's FocusIn and a button's key presses to
  // DialogWidget::eventFilter.
  control->widget->installEventFilter(widget_.data());
  controls_.push_back(std::move(control));
}

ControlWindow* DialogWindow::FindControl(int id) const {
  for (const auto& control : controls_)
    if (control->id == id) return control.get();
  return nullptr;
}

ButtonWindow* DialogWindow::DefaultButton() const {
  for (const auto& control : controls_)
    if (control->Kind() == ControlKind::DefPushButton) return static_cast<ButtonWindow*>(control.get());
  return nullptr;
}

void DialogWindow::ControlClicked(int id) {
  Dialog& dialog = Object();
  if (const auto* handler = dialog.FindControlHandler(id)) {
    auto run = *handler;  // the handler may rebind handlers while it runs
    run();
  } else if (id == IDOK) {
    dialog.Ok();
  } else if (id == IDCANCEL) {
    dialog.Cancel();
  }
}

namespace {
bool IsPushButton(const ControlWindow& control) {
  return control.Kind() == ControlKind::PushButton || control.Kind() == ControlKind::DefPushButton;
}
}  // namespace

// A focused push button that is disabled does not count; the template's default is returned
// instead.
ButtonWindow* DialogWindow::EnterButton() const {
  const QWidget* focused = widget_ ? widget_->focusWidget() : nullptr;
  for (const auto& control : controls_)
    if (IsPushButton(*control) && control->widget.data() == focused && control->widget->isEnabled())
      return static_cast<ButtonWindow*>(control.get());
  return DefaultButton();
}

void DialogWindow::ShowDefault() {
  ButtonWindow* shown = EnterButton();
  for (const auto& control : controls_)
    if (auto* push = qobject_cast<QPushButton*>(control->widget.data()); push && IsPushButton(*control))
      push->setDefault(control.get() == shown);
}

void DialogWindow::PressEnter() {
  ShowDefault();
  ButtonWindow* button = EnterButton();
  if (!button) {
    ControlClicked(IDOK);
    return;
  }
  // click() goes through the button itself, so a disabled one does nothing and Enter does not fall
  // back to IDOK.
  if (button->Button() && button->Button()->isEnabled()) button->Button()->click();
}

void DialogWindow::MoveInGroup(int step) {
  const int count = static_cast<int>(controls_.size());
  // The dialog's own focus widget: the focus it has, or will have once active.
  const QWidget* focused = widget_ ? widget_->focusWidget() : nullptr;
  int at = 0;
  while (at < count && controls_[at]->widget.data() != focused) ++at;
  // Without a focused control there is no group to move in.
  if (at == count) return;
  const int group = controls_[at]->group;
  // Adding count keeps the index from going negative: with 5 controls, at 0 and step -1, (0 - 1 +
  // 5) % 5 gives 4. The loop stops on coming back to the start, leaving the focus where it was.
  for (int i = (at + step + count) % count; i != at; i = (i + step + count) % count) {
    ControlWindow& next = *controls_[i];
    if (next.group != group || !next.TakesFocus() || !next.widget->isVisible()) continue;
    next.widget->setFocus(Qt::TabFocusReason);
    // A radio button already checked is not clicked again, so merely arriving on it triggers no
    // second click.
    if (auto* radio = dynamic_cast<AutoRadioButton*>(next.widget.data()); radio && !radio->isChecked()) radio->click();
    return;
  }
}

bool DialogWindow::GoToMnemonic(QChar character) {
  const int count = static_cast<int>(controls_.size());
  const QWidget* focused = widget_ ? widget_->focusWidget() : nullptr;
  int at = 0;
  while (at < count && controls_[at]->widget.data() != focused) ++at;
  // The focused control is tried last: with 4 controls and at 1 the order is 2, 3, 0, 1. Repeating
  // a character thus cycles through the controls that share it.
  for (int step = 1; step <= count; ++step) {
    ControlWindow& control = *controls_[(at + step) % count];
    QChar marked = MnemonicChar(control.Text());
    if (marked.isNull() || marked.toCaseFolded() != character.toCaseFolded()) continue;
    if (!control.widget->isEnabled() || !control.widget->isVisible()) continue;
    if (auto* label = qobject_cast<QLabel*>(control.widget.data())) {
      // A label with no buddy has nowhere to send the focus, so the search goes on.
      if (!label->buddy()) continue;
      label->buddy()->setFocus(Qt::ShortcutFocusReason);
      return true;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(control.widget.data())) {
      if (control.TakesFocus()) button->setFocus(Qt::ShortcutFocusReason);
      button->click();
      return true;
    }
  }
  return false;
}

void DialogWindow::End(int result) {
  if (ending_ || !widget_) return;
  // Set before done(), so a close event arriving from then on is accepted and a further End()
  // returns early, keeping the first result.
  ending_ = true;
  widget_->done(result);
}

DialogWindow* AsDialogWindow(HWND wnd) {
  // Liveness is checked before the cast, since dynamic_cast reads the object and a stale handle
  // must not be read.
  return NativeWindow::IsLive(wnd) ? dynamic_cast<DialogWindow*>(wnd) : nullptr;
}

ControlWindow* FindDialogControl(HWND dialog, int id) {
  if (!NativeWindow::IsLive(dialog)) return nullptr;
  // Searches the window's children rather than controls_. The first child with the id decides: if
  // it is no ControlWindow the result is nullptr, even if a later one matches.
  for (NativeWindow* child : dialog->children)
    if (child->id == id) return dynamic_cast<ControlWindow*>(child);
  return nullptr;
}

}  // namespace platform

