// Radio buttons in their group boxes, the dialog around them, menu items.
#include "platform/qt/accessible_controls.h"

#include <QWindow>
#include <algorithm>

#include "platform/qt/accessible_dialog.h"
#include "platform/qt/mnemonic.h"

namespace platform {
namespace {

// Finds a dialog only for a direct child of a DialogWidget. A null widget or another parent gives
// null, which the callers below take as "not in a template dialog".
DialogWindow* DialogOf(const QWidget* w) {
  auto* dialog = w ? dynamic_cast<DialogWidget*>(w->parentWidget()) : nullptr;
  return dialog ? AsDialogWindow(NativeWindow::FromWidget(dialog)) : nullptr;
}

}  // namespace

// The smallest group box around the radio button: the group boxes of a
// template stand beside their controls, not around them as widgets.
QGroupBox* FramingGroup(const QWidget* radio) {
  DialogWindow* dialog = DialogOf(radio);
  if (!dialog) return nullptr;
  QGroupBox* best = nullptr;
  for (const auto& control : dialog->Controls()) {
    auto* box = control->Kind() == ControlKind::GroupBox ? qobject_cast<QGroupBox*>(control->widget.data()) : nullptr;
    // The radio button and the boxes are siblings, so their geometries share the dialog's
    // coordinates and compare directly.
    if (!box || !box->geometry().contains(radio->geometry())) continue;
    // A box replaces the best so far only if it lies within it: of x 0-200 and x 10-100, both
    // around the radio button, the second wins in either order. Boxes that merely overlap keep the
    // first found.
    if (!best || best->geometry().contains(box->geometry())) best = box;
  }
  return best;
}

RadioAccessible::RadioAccessible(AutoRadioButton* radio) : QAccessibleWidget(radio, QAccessible::RadioButton) {}

// Must agree with GroupAccessible::Radios and DialogAccessible::Children, which also ask
// FramingGroup; otherwise a radio button would name a parent that does not list it.
QAccessibleInterface* RadioAccessible::parent() const {
  if (QGroupBox* box = FramingGroup(widget())) return QAccessible::queryAccessibleInterface(box);
  return QAccessibleWidget::parent();
}

QString RadioAccessible::text(QAccessible::Text t) const {
  if (t == QAccessible::Name) return WithoutMnemonicMarks(Button()->text());
  return QAccessibleWidget::text(t);
}

QAccessible::State RadioAccessible::state() const {
  QAccessible::State s = QAccessibleWidget::state();
  // The base state covers a plain widget only, so the check state is added here.
  s.checkable = true;
  s.checked = Button()->isChecked();
  return s;
}

QStringList RadioAccessible::actionNames() const { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }

// A press takes the button's own click path, so its signals fire as for the mouse. Other names,
// and a press while disabled, go to the base class.
void RadioAccessible::doAction(const QString& name) {
  if (name == pressAction() && Button()->isEnabled())
    Button()->click();
  else
    QAccessibleWidget::doAction(name);
}

GroupAccessible::GroupAccessible(QGroupBox* box) : QAccessibleWidget(box, QAccessible::Grouping) {}

QString GroupAccessible::text(QAccessible::Text t) const {
  if (t == QAccessible::Name) return WithoutMnemonicMarks(static_cast<QGroupBox*>(widget())->title());
  return QAccessibleWidget::text(t);
}

// Collected anew on each call, so child indexes follow the dialog's current controls and geometry;
// nothing is cached.
std::vector<QWidget*> GroupAccessible::Radios() const {
  std::vector<QWidget*> radios;
  DialogWindow* dialog = DialogOf(widget());
  if (!dialog) return radios;
  for (const auto& control : dialog->Controls()) {
    QWidget* w = control->widget;
    // Comparing with the smallest framing box gives a radio button in nested boxes to the inner
    // one alone.
    if (dynamic_cast<AutoRadioButton*>(w) && FramingGroup(w) == widget()) radios.push_back(w);
  }
  return radios;
}

int GroupAccessible::childCount() const { return static_cast<int>(Radios().size()); }

QAccessibleInterface* GroupAccessible::child(int index) const {
  std::vector<QWidget*> radios = Radios();
  if (index < 0 || index >= static_cast<int>(radios.size())) return nullptr;
  return QAccessible::queryAccessibleInterface(radios[static_cast<std::size_t>(index)]);
}

int GroupAccessible::indexOfChild(const QAccessibleInterface* child) const {
  std::vector<QWidget*> radios = Radios();
  // Matched by widget, not by interface. A null child searches for a null pointer, which Radios
  // never holds, and so gives -1.
  auto it = std::find(radios.begin(), radios.end(), child ? child->object() : nullptr);
  return it == radios.end() ? -1 : static_cast<int>(it - radios.begin());
}

namespace {

// The parent is checked first, so only a dialog's direct child is looked up; a control of another
// kind gives null.
StaticWindow* StaticOf(QWidget* w) {
  return w && dynamic_cast<DialogWidget*>(w->parentWidget()) ? dynamic_cast<StaticWindow*>(NativeWindow::FromWidget(w))
                                                             : nullptr;
}

}  // namespace

StaticAccessible::StaticAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

QString StaticAccessible::text(QAccessible::Text t) const {
  if (t != QAccessible::Name) return QAccessibleWidget::text(t);
  // A name set on the widget wins over the one worked out from the layout.
  if (!widget()->accessibleName().isEmpty()) return widget()->accessibleName();
  DialogWindow* dialog = DialogOf(widget());
  StaticWindow* label = StaticOf(widget());
  if (!dialog || !label) return WithoutMnemonicMarks(static_cast<QLabel*>(widget())->text());
  return ReadLabel(*dialog, *label).name;
}

// Adds to the toolkit's relations the label that ReadLabel says this text is read with. For
// "Difference........" followed by "12", the figure gets the caption as its label, while the
// caption, having no readBy, gets none.
QList<QPair<QAccessibleInterface*, QAccessible::Relation>> StaticAccessible::relations(
    QAccessible::Relation match) const {
  auto all = QAccessibleWidget::relations(match);
  DialogWindow* dialog = DialogOf(widget());
  StaticWindow* label = StaticOf(widget());
  if (!dialog || !label || !(match & QAccessible::Label)) return all;
  StaticWindow* by = ReadLabel(*dialog, *label).readBy;
  if (QAccessibleInterface* reader = by ? QAccessible::queryAccessibleInterface(by->widget.data()) : nullptr)
    all.append({reader, QAccessible::Label});
  return all;
}

DialogAccessible::DialogAccessible(DialogWidget* dialog) : QAccessibleWidget(dialog, QAccessible::Dialog) {}

std::vector<QAccessibleInterface*> DialogAccessible::Children() const {
  std::vector<QAccessibleInterface*> children;
  // The base class is named explicitly because the overrides call Children themselves; an
  // unqualified call would recurse without end.
  for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
    QAccessibleInterface* child = QAccessibleWidget::child(i);
    auto* w = child ? qobject_cast<QWidget*>(child->object()) : nullptr;
    // Only radio buttons with a framing box are dropped. One outside every box stays here, or no
    // parent would list it.
    if (child && !(dynamic_cast<AutoRadioButton*>(w) && FramingGroup(w))) children.push_back(child);
  }
  return children;
}

int DialogAccessible::childCount() const { return static_cast<int>(Children().size()); }

// Indexes count the filtered list: with a box, a radio button framed by it and a push button, the
// push button is child 1, not 2.
QAccessibleInterface* DialogAccessible::child(int index) const {
  std::vector<QAccessibleInterface*> children = Children();
  return index >= 0 && index < static_cast<int>(children.size()) ? children[static_cast<std::size_t>(index)]
                                                                 : nullptr;
}

int DialogAccessible::indexOfChild(const QAccessibleInterface* child) const {
  std::vector<QAccessibleInterface*> children = Children();
  auto it = std::find(children.begin(), children.end(), child);
  return it == children.end() ? -1 : static_cast<int>(it - children.begin());
}

QWindow* MenuItemAccessible::window() const { return menu_ ? menu_->windowHandle() : nullptr; }

QString MenuItemAccessible::text(QAccessible::Text t) const {
  if (!isValid()) return {};
  QString all = action_->text();
  // "Open\tCtrl+O" gives the name "Open" and the accelerator "Ctrl+O"; without a tab the whole
  // text is the name and the accelerator is empty.
  qsizetype tab = all.indexOf(QChar('\t'));
  if (t == QAccessible::Name) return WithoutMnemonicMarks(tab < 0 ? all : all.left(tab)).trimmed();
  if (t == QAccessible::Accelerator) return tab < 0 ? QString() : all.mid(tab + 1);
  return {};
}

QRect MenuItemAccessible::rect() const {
  if (!isValid()) return {};
  QRect r = menu_->actionGeometry(action_);
  // actionGeometry is relative to the menu, so the corner is mapped to the screen and the size
  // kept.
  return QRect(menu_->mapToGlobal(r.topLeft()), r.size());
}

QAccessible::State MenuItemAccessible::state() const {
  QAccessible::State s;
  // The guarded pointers turn null when the menu or action is destroyed, while a client may still
  // hold this interface.
  if (!isValid()) {
    s.invalid = true;
    return s;
  }
  s.disabled = !action_->isEnabled();
  s.invisible = !action_->isVisible() || !menu_->isVisible();
  s.focusable = true;
  s.focused = menu_->activeAction() == action_;
  s.checkable = action_->isCheckable();
  s.checked = action_->isChecked();
  return s;
}

void* MenuItemAccessible::interface_cast(QAccessible::InterfaceType t) {
  // The cast picks the action base before the pointer becomes void*; with two bases, a plain this
  // could point at the wrong one.
  return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
}

QStringList MenuItemAccessible::actionNames() const { return isValid() ? QStringList{pressAction()} : QStringList{}; }

void MenuItemAccessible::doAction(const QString& name) {
  if (name == pressAction() && isValid() && action_->isEnabled()) action_->trigger();
}

QStringList MenuItemAccessible::keyBindingsForAction(const QString& name) const {
  // An invalid item has empty text, so this needs no validity check of its own.
  QString shortcut = text(QAccessible::Accelerator);
  return name == pressAction() && !shortcut.isEmpty() ? QStringList{shortcut} : QStringList{};
}

}  // namespace platform
