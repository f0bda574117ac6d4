// The toolkit's accessibility factory for our own widgets: painted client
// windows (accessible_table.h), the template dialogs' radio buttons, which
// turn one another off themselves and so are no auto-exclusive buttons to
// the toolkit, and menu items, whose text carries the shortcut after a tab.
// Every other widget keeps the toolkit's own interface.
#include <QAccessibleWidget>
#include <QMenu>
#include <QWindow>

#include "platform/qt/accessible_state.h"
#include "platform/qt/accessible_table.h"
#include "platform/qt/control_window.h"
#include "platform/qt/mnemonic.h"

namespace platform {
namespace {

class RadioAccessible : public QAccessibleWidget {
 public:
  explicit RadioAccessible(AutoRadioButton* radio) : QAccessibleWidget(radio, QAccessible::RadioButton) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return WithoutMnemonicMarks(Button()->text());
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.checkable = true;
    s.checked = Button()->isChecked();
    return s;
  }
  QStringList actionNames() const override {
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& name) override {
    if (name == pressAction() && Button()->isEnabled())
      Button()->click();
    else
      QAccessibleWidget::doAction(name);
  }

 private:
  QAbstractButton* Button() const { return static_cast<QAbstractButton*>(widget()); }
};

// A menu item "Label\tShortcut" (or "Label"): the label is its name, the
// shortcut its accelerator text; choosing it goes the way a click goes.
class MenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  MenuItemAccessible(QMenu* menu, QAction* action) : menu_(menu), action_(action) {}

  bool isValid() const override { return menu_ && action_; }
  QObject* object() const override { return action_; }
  QWindow* window() const override { return menu_ ? menu_->windowHandle() : nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(menu_.data()); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  void setText(QAccessible::Text, const QString&) override {}
  QAccessible::Role role() const override { return QAccessible::MenuItem; }

  QString text(QAccessible::Text t) const override {
    if (!isValid()) return {};
    QString all = action_->text();
    qsizetype tab = all.indexOf(QChar('\t'));
    if (t == QAccessible::Name) return WithoutMnemonicMarks(tab < 0 ? all : all.left(tab)).trimmed();
    if (t == QAccessible::Accelerator) return tab < 0 ? QString() : all.mid(tab + 1);
    return {};
  }
  QRect rect() const override {
    if (!isValid()) return {};
    QRect r = menu_->actionGeometry(action_);
    return QRect(menu_->mapToGlobal(r.topLeft()), r.size());
  }
  QAccessible::State state() const override {
    QAccessible::State s;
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
  void* interface_cast(QAccessible::InterfaceType t) override {
    return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
  }
  QStringList actionNames() const override { return isValid() ? QStringList{pressAction()} : QStringList{}; }
  void doAction(const QString& name) override {
    if (name == pressAction() && isValid() && action_->isEnabled()) action_->trigger();
  }
  QStringList keyBindingsForAction(const QString& name) const override {
    QString shortcut = text(QAccessible::Accelerator);
    return name == pressAction() && !shortcut.isEmpty() ? QStringList{shortcut} : QStringList{};
  }

 private:
  QPointer<QMenu> menu_;
  QPointer<QAction> action_;
};

QMenu* MenuOf(QAction* action) {
  for (QObject* o : action->associatedObjects())
    if (auto* menu = qobject_cast<QMenu*>(o)) return menu;
  return nullptr;
}

QAccessibleInterface* Factory(const QString& className, QObject* object) {
  if (className == QLatin1String("QAction")) {
    auto* action = static_cast<QAction*>(object);
    QMenu* menu = MenuOf(action);
    if (!menu || action->menu() || action->isSeparator()) return nullptr;
    return new MenuItemAccessible(menu, action);
  }
  if (className != QLatin1String("QWidget") && className != QLatin1String("QRadioButton")) return nullptr;
  if (auto* client = dynamic_cast<ClientWidget*>(object)) return new ClientAccessible(client);
  if (auto* radio = dynamic_cast<AutoRadioButton*>(object)) return new RadioAccessible(radio);
  return nullptr;
}

}  // namespace

void InstallAccessibleFactory() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(Factory);
}

}  // namespace platform
