// The toolkit's accessibility factory for our own widgets: painted client
// windows (accessible_table.h), the template dialogs with their radio
// buttons and group boxes, and menu items (accessible_controls.h). Every
// other widget keeps the toolkit's own interface.
#include "platform/qt/accessible_controls.h"
#include "platform/qt/accessible_state.h"
#include "platform/qt/accessible_table.h"

namespace platform {
namespace {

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
  if (className == QLatin1String("QWidget")) {
    if (auto* client = dynamic_cast<ClientWidget*>(object)) return new ClientAccessible(client);
  } else if (className == QLatin1String("QRadioButton")) {
    if (auto* radio = dynamic_cast<AutoRadioButton*>(object)) return new RadioAccessible(radio);
  } else if (className == QLatin1String("QGroupBox")) {
    auto* box = qobject_cast<QGroupBox*>(object);
    if (box && dynamic_cast<DialogWidget*>(box->parentWidget())) return new GroupAccessible(box);
  } else if (className == QLatin1String("QLabel")) {
    auto* label = qobject_cast<QLabel*>(object);
    if (label && dynamic_cast<DialogWidget*>(label->parentWidget())) return new StaticAccessible(label);
  } else if (className == QLatin1String("QDialog")) {
    if (auto* dialog = dynamic_cast<DialogWidget*>(object)) return new DialogAccessible(dialog);
  }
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
