// The native window of a running dialog: its Qt dialog widget, the native
// windows of its controls in template order (GetDlgItem finds the first of
// an id), and the dialog's keyboard and button behaviour: a click on a
// button calls the dialog's bound handler for its id, or Ok()/Cancel() for
// 1 and 2; Enter presses the push button that has the focus, else the
// template's default push button (control 1 when there is none; nothing
// when it is disabled), and the button Enter would press is the one shown
// as the default; Esc and the window's Close act as a click on control 2;
// the arrow keys move within a control group; a plain letter or digit typed
// on a button is that character's mnemonic, as with Alt (an edit types it).
// Internal to the platform;
// made by the dialog builder and destroyed at the end of the modal run.
//
// Does not: run the modal loop (the user interface does), or own the
// Dialog object (the Dialog is this window's object).
#pragma once

#include <QDialog>
#include <QPointer>
#include <memory>
#include <vector>

#include "platform/qt/control_window.h"
#include "platform/qt/native_window.h"

class Dialog;

namespace platform {

class DialogWindow;

class DialogWidget : public QDialog {
 public:
  DialogWidget(QWidget* parent, DialogWindow* window);
  void reject() override;  // Qt's own ways of cancelling a dialog
  bool eventFilter(QObject* watched, QEvent* event) override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  DialogWindow* window_;
};

class DialogWindow : public NativeWindow {
 public:
  DialogWindow(Dialog& dialog, NativeWindow* parent);
  ~DialogWindow() override;

  void SetText(const QString& text) override;
  QString Text() const override;

  Dialog& Object() const;
  DialogWidget* Widget() const { return widget_.data(); }
  void AddControl(std::unique_ptr<ControlWindow> control);
  const std::vector<std::unique_ptr<ControlWindow>>& Controls() const { return controls_; }
  ControlWindow* FindControl(int id) const;  // the first of the id
  ButtonWindow* DefaultButton() const;  // the template's default push button
  // The push button Enter presses now: the focused one, else the template's
  // default (nullptr when it has none).
  ButtonWindow* EnterButton() const;
  // Shows that button as the default and no other (as the focus moves).
  void ShowDefault();

  // A click on control id: its bound handler, else Ok() for 1, Cancel() for 2.
  void ControlClicked(int id);
  void PressEnter();
  // An arrow key: the focus moves to the next (step 1) or previous (-1)
  // control of the focused control's group that can take it, round the
  // group; an automatic radio button reached this way is selected.
  void MoveInGroup(int step);
  // A mnemonic typed: the next control after the focused one (round the
  // template order) whose text marks the character, case-insensitively; a
  // static gives the focus to the control after it, a button takes the
  // focus and is clicked. False when no enabled control marks it.
  bool GoToMnemonic(QChar character);
  // Ends the modal run with result (from Dialog::EndDialog).
  void End(int result);
  bool Ending() const { return ending_; }

 private:
  QPointer<DialogWidget> widget_;
  std::vector<std::unique_ptr<ControlWindow>> controls_;
  bool ending_ = false;
};

// The dialog window behind a handle, or nullptr.
DialogWindow* AsDialogWindow(HWND wnd);
// The first control of the id in a dialog's handle, or nullptr.
ControlWindow* FindDialogControl(HWND dialog, int id);

}  // namespace platform
