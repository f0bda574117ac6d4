// Menu states. A grayed item cannot be chosen and its accelerator sends
// nothing.
#pragma once

#include "platform/wintypes.h"

UINT EnableMenuItem(HMENU menu, UINT id, UINT flags);  // MF_GRAYED or MF_ENABLED; previous state
DWORD CheckMenuItem(HMENU menu, UINT id, UINT flags);  // MF_CHECKED or MF_UNCHECKED; previous state
// MF_GRAYED and MF_CHECKED bits of an item; (UINT)-1 when there is no such item.
UINT GetMenuState(HMENU menu, UINT id, UINT flags);
