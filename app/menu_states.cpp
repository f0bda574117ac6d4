// The one place that grays and enables the menu items: the items that need
// an open account and those that need none.
#include "app/qf_window.h"
#include "data/open_account_state.h"
#include "platform/menu.h"

namespace {

struct MenuItemState {
  UINT id;
  bool withoutAccount;  // enabled while no account is open
};

// Exit (125), About (165) and Show Balance (175) are never grayed.
constexpr MenuItemState Items[] = {
    {100, true},  {105, true},  {106, false}, {107, false}, {115, false}, {120, false},
    {121, false}, {130, false}, {135, false}, {140, false}, {145, false}, {150, false}, {160, true},
};

void ApplyMenuStates(bool accountOpen) {
  for (const MenuItemState& item : Items) {
    bool enabled = item.withoutAccount != accountOpen;
    EnableMenuItem(MainMenu, item.id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
  }
}

}  // namespace

void QFWindow::NoAccountMenus() { ApplyMenuStates(false); }
void QFWindow::AccountMenus() { ApplyMenuStates(true); }
