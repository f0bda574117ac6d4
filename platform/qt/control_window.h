// The native windows of a dialog's controls, one subclass per kind of
// control the templates use: static text, group box, edit, and buttons
// (push, default push, automatic check box, automatic radio button). Each
// knows its widget's text (with its '&' marks, as the template gives it)
// and, for check boxes and radio buttons, the checked state. Internal to
// the platform; made by the dialog builder.
//
// Does not: notify the dialog of edits or focus changes (the system needs
// only button clicks, which the builder connects).
#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

#include "platform/qt/edit_validator.h"
#include "platform/qt/native_window.h"
#include "platform/resource.h"

namespace platform {

class ControlWindow : public NativeWindow {
 public:
  ControlWindow(QWidget* widget, NativeWindow* dialog, int id, ControlKind kind)
      : NativeWindow(nullptr, widget, dialog, id), kind_(kind) {}
  ControlKind Kind() const { return kind_; }
  // Takes the keyboard focus as tabbing or a mnemonic would.
  bool TakesFocus() const;
  // The control group it belongs to: a WS_GROUP mark in the template starts
  // the next one. The arrow keys move within a group.
  int group = 0;

 private:
  ControlKind kind_;
};

class StaticWindow : public ControlWindow {
 public:
  StaticWindow(QLabel* label, NativeWindow* dialog, int id);
  void SetText(const QString& text) override;
  QString Text() const override { return text_; }
  // The control its mnemonic gives the focus to.
  void SetBuddy(QWidget* buddy);

 private:
  QLabel* Label() const { return static_cast<QLabel*>(widget.data()); }
  QString text_;
};

class GroupBoxWindow : public ControlWindow {
 public:
  GroupBoxWindow(QGroupBox* box, NativeWindow* dialog, int id) : ControlWindow(box, dialog, id, ControlKind::GroupBox) {}
  void SetText(const QString& text) override;
  QString Text() const override;
};

class EditWindow : public ControlWindow {
 public:
  EditWindow(QLineEdit* edit, NativeWindow* dialog, int id);
  void SetText(const QString& text) override;
  QString Text() const override;
  QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget.data()); }
  EditValidator* Validator() const { return validator_; }

 private:
  EditValidator* validator_;  // owned by the edit
};

// A radio button that only ever turns itself on when clicked, and lets the
// dialog turn the others of its group off. Programs may set any state.
class AutoRadioButton : public QRadioButton {
 public:
  using QRadioButton::QRadioButton;
  std::function<void(AutoRadioButton*)> selected;

 protected:
  void nextCheckState() override;
};

class ButtonWindow : public ControlWindow {
 public:
  ButtonWindow(QAbstractButton* button, NativeWindow* dialog, int id, ControlKind kind)
      : ControlWindow(button, dialog, id, kind) {}
  void SetText(const QString& text) override;
  QString Text() const override;
  bool Checked() const;
  void SetChecked(bool on);
  QAbstractButton* Button() const { return static_cast<QAbstractButton*>(widget.data()); }
};

}  // namespace platform
