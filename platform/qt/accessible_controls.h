// Accessible interfaces for controls the toolkit would misread: a template
// dialog's radio buttons (they turn one another off themselves, so the
// toolkit takes them for check boxes), held by the group box that frames
// them so that a screen reader finds them as one group; static texts read
// as lines; the dialog that
// leaves those radio buttons to their group box; and menu items, whose
// text carries the shortcut after a tab. Internal to the platform; made by
// the accessibility factory.
//
// Does not: change a control's behaviour, text or look.
#pragma once

#include <QAccessibleWidget>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPointer>

#include "platform/qt/control_window.h"
#include "platform/qt/dialog_window.h"

namespace platform {

class RadioAccessible : public QAccessibleWidget {
 public:
  explicit RadioAccessible(AutoRadioButton* radio);
  QAccessibleInterface* parent() const override;
  QString text(QAccessible::Text t) const override;
  QAccessible::State state() const override;
  QStringList actionNames() const override;
  void doAction(const QString& name) override;

 private:
  QAbstractButton* Button() const { return static_cast<QAbstractButton*>(widget()); }
};

// A group box of a template dialog: its children are the radio buttons it
// frames, in template order (the other controls it frames stay the
// dialog's, where the toolkit finds them).
class GroupAccessible : public QAccessibleWidget {
 public:
  explicit GroupAccessible(QGroupBox* box);
  QString text(QAccessible::Text t) const override;
  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;

 private:
  std::vector<QWidget*> Radios() const;
};

// A template dialog's static text: named as its line or block reads
// (accessible_dialog.h); one read with a caption or a block's first line
// is labelled by that one, so that a screen reader reads it there and not
// again on its own.
class StaticAccessible : public QAccessibleWidget {
 public:
  explicit StaticAccessible(QLabel* label);
  QString text(QAccessible::Text t) const override;
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation match = QAccessible::AllRelations) const override;
};

// A template dialog: its controls, less the radio buttons a group box holds.
class DialogAccessible : public QAccessibleWidget {
 public:
  explicit DialogAccessible(DialogWidget* dialog);
  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;

 private:
  std::vector<QAccessibleInterface*> Children() const;
};

// A menu item "Label\tShortcut" (or "Label"): the label is its name, the
// shortcut its accelerator text; choosing it goes the way a click goes.
class MenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  MenuItemAccessible(QMenu* menu, QAction* action) : menu_(menu), action_(action) {}

  bool isValid() const override { return menu_ && action_; }
  QObject* object() const override { return action_; }
  QWindow* window() const override;
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(menu_.data()); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  void setText(QAccessible::Text, const QString&) override {}
  QAccessible::Role role() const override { return QAccessible::MenuItem; }
  QString text(QAccessible::Text t) const override;
  QRect rect() const override;
  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType t) override;
  QStringList actionNames() const override;
  void doAction(const QString& name) override;
  QStringList keyBindingsForAction(const QString& name) const override;

 private:
  QPointer<QMenu> menu_;
  QPointer<QAction> action_;
};

// The group box of a template dialog that frames a radio button, if any.
QGroupBox* FramingGroup(const QWidget* radio);

}  // namespace platform
