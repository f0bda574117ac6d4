// Menu item states by command number.
#include "platform/menu.h"

#include "platform/qt/menu_impl.h"

UINT EnableMenuItem(HMENU menu, UINT id, UINT flags) {
  return menu ? menu->SetEnabledState(static_cast<int>(id), flags) : static_cast<UINT>(-1);
}

DWORD CheckMenuItem(HMENU menu, UINT id, UINT flags) {
  return menu ? menu->SetChecked(static_cast<int>(id), (flags & MF_CHECKED) != 0) : static_cast<DWORD>(-1);
}

// With no menu this gives -1, whose bits are all set, so a caller must compare with (UINT)-1
// before testing MF_GRAYED or MF_CHECKED.
UINT GetMenuState(HMENU menu, UINT id, UINT) { return menu ? menu->State(static_cast<int>(id)) : static_cast<UINT>(-1); }
