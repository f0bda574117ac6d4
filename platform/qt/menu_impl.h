// The menu behind HMENU and the accelerator table behind HACCEL. Internal
// to the platform.
//
// A menu is built from its resource: one pop-up per template entry, one
// action per item, the text after character 8 shown as the right-aligned
// shortcut column (a display only: no Qt shortcut is registered, keys reach
// commands through the accelerator table). Item states (grayed, checked)
// are kept here as the system set them; choosing an item sends its command
// to the frame that shows the menu, unless the item is grayed.
//
// Does not: change its items after it is built, or list MDI children.
#pragma once

#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <map>
#include <memory>
#include <vector>

#include "platform/resource.h"
#include "platform/wintypes.h"

namespace platform {

class MenuRows;

class Menu {
 public:
  explicit Menu(const MenuTemplate& menu);
  ~Menu();
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;

  // Shows the menu on a frame's menu bar; commands go to owner.
  void AttachTo(MenuRows& bar, HWND owner);

  bool Has(int id) const { return items_.count(id) != 0; }
  // MF_GRAYED / MF_DISABLED and MF_CHECKED bits; (UINT)-1 for no such item.
  UINT State(int id) const;
  UINT SetEnabledState(int id, UINT flags);  // previous MF_GRAYED|MF_DISABLED bits, or (UINT)-1
  UINT SetChecked(int id, bool checked);     // previous MF_CHECKED bit, or (UINT)-1
  bool Grayed(int id) const;
  QAction* Action(int id) const;
  // Chooses the item as a click would: false when grayed or missing.
  bool Choose(int id);

 private:
  struct Item {
    QAction* action;
    UINT state;
  };
  void Triggered(int id);
  std::vector<std::unique_ptr<QMenu>> popups_;
  std::map<int, Item> items_;  // the first item of each command
  HWND owner_ = nullptr;
};

class AcceleratorTable {
 public:
  explicit AcceleratorTable(AcceleratorTemplate entries) : entries_(std::move(entries)) {}
  // The command of a character code, or 0.
  int CommandFor(int key) const;

 private:
  AcceleratorTemplate entries_;
};

// The text of a menu item for Qt: '\b' becomes the shortcut column.
QString MenuItemText(const char* text);

}  // namespace platform
