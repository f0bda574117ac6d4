// Test helpers that read the program as assistive technology reads it,
// in process: the toolkit's accessibility switched on, the interfaces of a
// window, its table cells and a dialog's controls, and the events sent.
// Qt-free: the system's tests include this, never Qt.
#pragma once

#include <string>
#include <vector>

#include "platform/wintypes.h"

namespace platform::test {

// Acts as a listening screen reader: the program sends its accessibility
// events (the register's, the drawn texts') here, where they are recorded;
// off again when it goes. The toolkit's own widgets send none here.
class AccessibilityOn {
 public:
  AccessibilityOn();
  ~AccessibilityOn();
  AccessibilityOn(const AccessibilityOn&) = delete;
  AccessibilityOn& operator=(const AccessibilityOn&) = delete;
};

// One accessible object as a screen reader sees it.
struct AccessibleNode {
  bool exists = false;
  std::string role;  // "table", "cell", "column header", "label", "status bar", "radio button", "edit", ...
  std::string name, description;
  bool checkable = false, checked = false, focused = false, invisible = false;
  int row = -1, column = -1;  // cells
  std::string labelledBy;  // the name of the object that labels it, if one does
  bool announces = false;  // it holds a notification (a status)
};

// The window's own interface (the table of the register, a ribbon's pane).
AccessibleNode WindowNode(HWND wnd);
// The window's children in order (a pane's buttons and drawn texts).
std::vector<AccessibleNode> WindowChildren(HWND wnd);
int TableRows(HWND wnd);
int TableColumns(HWND wnd);
AccessibleNode TableCell(HWND wnd, int row, int column);
// The column heading of a table's column, as a cell names it.
AccessibleNode ColumnHeading(HWND wnd, int column);
// The focused child of the table (its current row's cell), if any.
AccessibleNode TableFocus(HWND wnd);
// The table's action (Enter on the current row).
void TableAction(HWND wnd);
// A cell's action: "press" opens it, "focus" makes its row current.
void CellAction(HWND wnd, int row, int column, const std::string& action);
// How many cell objects the table has made so far.
std::size_t CellObjectsMade(HWND wnd);

// A dialog control by id (the first of an id), the object that holds it,
// and what it holds.
AccessibleNode DialogControl(HWND dialog, int id);
AccessibleNode DialogControlParent(HWND dialog, int id);
std::vector<AccessibleNode> DialogControlChildren(HWND dialog, int id);
// The dialog's own children.
std::vector<AccessibleNode> DialogChildren(HWND dialog);

// A menu item by command number: its name and its shortcut text.
AccessibleNode MenuItem(int commandId);
std::string MenuItemShortcut(int commandId);

// An event the toolkit sent while accessibility was on.
struct AccessibleEventSeen {
  std::string type;  // "focus", "name", "state", "created", "destroyed", "shown", "reset", "other"
  AccessibleNode about;
  bool checkedChanged = false;  // state: the checked state changed
};
// The events since the last call, oldest first.
std::vector<AccessibleEventSeen> TakeAccessibleEvents();

}  // namespace platform::test
