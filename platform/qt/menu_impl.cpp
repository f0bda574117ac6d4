/*
 * Builds Qt menus from a template and keeps a state word per command beside each action, which is
 * the authority on graying and check marks. Clicks and Choose both end in Triggered, which
 * consults that state and routes the command to the owner window. AttachTo has to set the owner
 * first, since without a live one a chosen item sends nothing.
 */
#include "platform/qt/menu_impl.h"

#include "platform/qt/cp1252.h"
#include "platform/qt/menu_rows.h"
#include "platform/qt/window_system.h"

namespace platform {

QString MenuItemText(const char* text) {
  QString label = FromAnsi(text ? text : "");
  label.replace(QChar('\b'), QChar('\t'));
  return label;
}

Menu::Menu(const MenuTemplate& menu) {
  for (const PopupTemplate& popup : menu.popups) {
    auto qmenu = std::make_unique<QMenu>(MenuItemText(popup.text));
    for (const MenuItemTemplate& item : popup.items) {
      if ((item.flags & MF_SEPARATOR) || item.id == 0) {
        qmenu->addSeparator();
        continue;
      }
      QAction* action = qmenu->addAction(MenuItemText(item.text));
      UINT state = item.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
      action->setEnabled(!(state & (MF_GRAYED | MF_DISABLED)));
      if (state & MF_CHECKED) {
        action->setCheckable(true);
        action->setChecked(true);
      }
      int id = item.id;
      // The action is also the connection's context, so the connection ends with it. The captured
      // this stays valid because the menu owns the pop-ups that own the actions.
      QObject::connect(action, &QAction::triggered, action, [this, id] { Triggered(id); });
      // emplace keeps an existing entry, so when a command appears twice, its state and action are
      // those of the first item.
      items_.emplace(id, Item{action, state});
    }
    popups_.push_back(std::move(qmenu));
  }
}

Menu::~Menu() = default;

void Menu::AttachTo(MenuRows& bar, HWND owner) {
  owner_ = owner;
  for (auto& popup : popups_) bar.AddMenu(popup.get());
}

UINT Menu::State(int id) const {
  auto it = items_.find(id);
  return it == items_.end() ? static_cast<UINT>(-1) : it->second.state;
}

// The missing-item value has every bit set and would pass the mask test, so it is ruled out first.
bool Menu::Grayed(int id) const { return (State(id) != static_cast<UINT>(-1)) && (State(id) & (MF_GRAYED | MF_DISABLED)); }

QAction* Menu::Action(int id) const {
  auto it = items_.find(id);
  return it == items_.end() ? nullptr : it->second.action;
}

UINT Menu::SetEnabledState(int id, UINT flags) {
  auto it = items_.find(id);
  if (it == items_.end()) return static_cast<UINT>(-1);
  UINT previous = it->second.state & (MF_GRAYED | MF_DISABLED);
  // Replaces the two enable bits and keeps the check mark: a checked, grayed item given flags 0
  // stays checked, becomes enabled, and MF_GRAYED is returned.
  it->second.state = (it->second.state & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  it->second.action->setEnabled(!(it->second.state & (MF_GRAYED | MF_DISABLED)));
  return previous;
}

UINT Menu::SetChecked(int id, bool checked) {
  auto it = items_.find(id);
  if (it == items_.end()) return static_cast<UINT>(-1);
  UINT previous = it->second.state & MF_CHECKED;
  it->second.state = checked ? (it->second.state | MF_CHECKED) : (it->second.state & ~MF_CHECKED);
  it->second.action->setCheckable(true);
  it->second.action->setChecked(checked);
  return previous;
}

bool Menu::Choose(int id) {
  QAction* action = Action(id);
  if (!action || Grayed(id)) return false;
  action->trigger();
  return true;
}

void Menu::Triggered(int id) {
  auto it = items_.find(id);
  if (it == items_.end() || (it->second.state & (MF_GRAYED | MF_DISABLED))) return;
  // Qt flips a checkable action on its own; the check mark is the system's to set.
  if (it->second.action->isCheckable()) {
    // Keeps the restoring setChecked from emitting signals of its own.
    QSignalBlocker block(it->second.action);
    it->second.action->setChecked(it->second.state & MF_CHECKED);
  }
  if (NativeWindow::IsLive(owner_)) RouteCommand(owner_, id);
}

int AcceleratorTable::CommandFor(int key) const {
  // The first entry with the key wins when a key is listed twice.
  for (const AcceleratorEntry& e : entries_)
    if (e.key == key) return e.command;
  return 0;
}

}  // namespace platform
