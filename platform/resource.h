// Resource tables: menus, accelerator tables, dialog templates and icons,
// held as C++ data by the system (resources/) and registered with the
// platform at start-up; LoadMenu, LoadAccelerators, LoadIcon and the dialog
// objects find them by name or number. Names are not case-sensitive.
#pragma once

#include <string>
#include <vector>

#include "platform/wintypes.h"

// A menu item: label and shortcut text separated by character 8 (the
// shortcut is shown right-aligned). id 0 with MF_SEPARATOR is a separator;
// MF_CHECKED gives the initial check mark.
struct MenuItemTemplate {
  const char* text;
  int id;
  UINT flags = 0;
};
struct PopupTemplate {
  const char* text;
  std::vector<MenuItemTemplate> items;
};
struct MenuTemplate {
  std::vector<PopupTemplate> popups;
};

// An accelerator: a character code (Ctrl+letter = letter - 64, Enter 13,
// Backspace 8, Tab 9, Esc 27) and the command it sends.
struct AcceleratorEntry {
  int key;
  int command;
};
using AcceleratorTemplate = std::vector<AcceleratorEntry>;

// Table: rows of cells under column headings, filled by the dialog (table.h).
enum class ControlKind { Static, GroupBox, Edit, CheckBox, AutoRadioButton, PushButton, DefPushButton, Table };

// One control of a dialog template; position and size in dialog units.
// style adds WS_TABSTOP, WS_GROUP, WS_BORDER, ES_AUTOHSCROLL, SS_RIGHT ...
struct ControlTemplate {
  int id;
  ControlKind kind;
  const char* text;
  int x, y, cx, cy;
  DWORD style = 0;
};
struct DialogTemplate {
  const char* caption;
  int x, y, cx, cy;
  DWORD style;
  std::vector<ControlTemplate> controls;  // template order = tab order
};

void RegisterMenuResource(const char* name, const MenuTemplate& menu);
void RegisterAcceleratorResource(int id, const AcceleratorTemplate& table);
void RegisterDialogResource(int id, const DialogTemplate& dialog);
// An icon as XPM text rows.
void RegisterIconResource(const char* name, const char* const* xpm);
const DialogTemplate* FindDialogResource(int id);

HMENU LoadMenu(const char* name);
HACCEL LoadAccelerators(int id);
HICON LoadIcon(const char* name);  // nullptr for the default application icon
