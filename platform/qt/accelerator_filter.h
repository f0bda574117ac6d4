// Keyboard input of the main window: the MDI keyboard interface (Ctrl+F4
// closes the active document window, Ctrl+F6 activates the next) and the
// translation of key presses into character codes looked up in the
// application's accelerator table. A grayed menu item's accelerator is
// swallowed and sends nothing. Keys in other top-level windows (dialogs,
// pop-up menus) pass untouched. Internal to the platform.
#pragma once

class QKeyEvent;

namespace platform {

// The character code of a key press: Ctrl+letter = letter - 64, Enter 13
// (Ctrl+Enter 10), Backspace 8 (Ctrl+Backspace 127), Tab 9, Esc 27, else
// the typed code page 1252 character; 0 when the key gives none, as with
// Alt held (a system character).
int CharacterCode(const QKeyEvent& key);
// Installs the filter on the toolkit's application (once).
void InstallAcceleratorFilter();

}  // namespace platform
