// The program as assistive technology reads it, through the toolkit's own
// accessibility interfaces and events.
#include "platform/testing/accessible_view.h"

#include <QAccessible>
#include <QAccessibleEvent>
#include <QAction>
#include <gtest/gtest.h>

#include "platform/application.h"
#include "platform/qt/accessible_state.h"
#include "platform/qt/app_state.h"
#include "platform/qt/client_widget.h"
#include "platform/qt/cp1252.h"
#include "platform/qt/dialog_window.h"
#include "platform/qt/menu_impl.h"
#include "platform/qt/window_native.h"
#include "platform/window.h"

namespace platform::test {
namespace {

// The one list behind event recording: Record appends to it, TakeAccessibleEvents empties it and
// AccessibilityOn clears it at both ends of its life. Being a local static, it is built on first
// use and lasts until the program ends.
std::vector<AccessibleEventSeen>& Seen() {
  static std::vector<AccessibleEventSeen> seen;
  return seen;
}

// Tests compare roles as these words. A role without a case here reads as "other", so two unlisted
// roles cannot be told apart until each gets its own line.
std::string RoleName(QAccessible::Role role) {
  switch (role) {
    case QAccessible::Table: return "table";
    case QAccessible::Cell: return "cell";
    case QAccessible::ColumnHeader: return "column header";
    case QAccessible::StaticText: return "label";
    case QAccessible::RadioButton: return "radio button";
    case QAccessible::CheckBox: return "check box";
    case QAccessible::EditableText: return "edit";
    case QAccessible::PushButton: return "push button";
    case QAccessible::Pane: return "pane";
    case QAccessible::Client: return "client";
    case QAccessible::MenuItem: return "menu item";
    case QAccessible::Grouping: return "group";
    case QAccessible::Dialog: return "dialog";
    case QAccessible::StatusBar: return "status bar";
    case QAccessible::Notification: return "notification";
    default: return "other";
  }
}

// Copies what an interface says at this moment into a plain value, so a test can keep the result
// after the widget, cell or action behind it has changed or gone.
AccessibleNode Node(QAccessibleInterface* iface) {
  AccessibleNode node;
  // A null or invalid interface gives a node with exists not set. Callers lean on this and pass on
  // what child(), cellAt() or parent() return without checking it first.
  if (!iface || !iface->isValid()) return node;
  node.exists = true;
  node.role = RoleName(iface->role());
  node.name = ToAnsi(iface->text(QAccessible::Name));
  node.description = ToAnsi(iface->text(QAccessible::Description));
  QAccessible::State s = iface->state();
  node.checkable = s.checkable;
  node.checked = s.checked;
  node.focused = s.focused;
  node.invisible = s.invisible;
  // Only a table cell or heading offers this interface; for anything else row and column keep
  // their initial values.
  if (QAccessibleTableCellInterface* cell = iface->tableCellInterface()) {
    node.row = cell->rowIndex();
    node.column = cell->columnIndex();
  }
  // The toolkit hands back pairs of object and relation, and the flag is tested again before the
  // name is taken. With several labels the last one in the list wins.
  for (const auto& [other, relation] : iface->relations(QAccessible::Label))
    if (other && (relation & QAccessible::Label)) node.labelledBy = ToAnsi(other->text(QAccessible::Name));
  // A status's children only: a table's would make a cell object each.
  if (iface->role() == QAccessible::StatusBar)
    for (int i = 0; i < iface->childCount(); ++i)
      if (QAccessibleInterface* child = iface->child(i); child && child->role() == QAccessible::Notification)
        node.announces = true;
  return node;
}

// The client widget is asked, not the outer one, because it stands for the window's content. The
// result is null when the handle is not one of the window code's own or its client widget has
// already been destroyed.
QAccessibleInterface* Of(HWND wnd) {
  WindowNative* w = AsWindowNative(wnd);
  return w && w->client ? QAccessible::queryAccessibleInterface(w->client.data()) : nullptr;
}

QAccessibleTableInterface* TableOf(HWND wnd) {
  QAccessibleInterface* iface = Of(wnd);
  return iface ? iface->tableInterface() : nullptr;
}

// The sink that AccessibilityOn installs. It describes the object while the event is being
// delivered, so each entry shows the state at that time and not at the time the test looks.
void Record(QAccessibleEvent* event) {
  AccessibleEventSeen seen;
  switch (event->type()) {
    case QAccessible::Focus: seen.type = "focus"; break;
    case QAccessible::NameChanged: seen.type = "name"; break;
    case QAccessible::StateChanged:
      seen.type = "state";
      // Says that the checked state is among those that changed, not what it became: clearing a
      // tick sets it just as ticking does. The resulting value is read from about.checked.
      seen.checkedChanged = static_cast<QAccessibleStateChangeEvent*>(event)->changedStates().checked;
      break;
    case QAccessible::ObjectCreated: seen.type = "created"; break;
    case QAccessible::ObjectDestroyed: seen.type = "destroyed"; break;
    case QAccessible::ObjectShow: seen.type = "shown"; break;
    case QAccessible::TableModelChanged: seen.type = "reset"; break;
    default: seen.type = "other"; break;
  }
  // An object being destroyed can no longer be asked about itself, so for that event about stays
  // an empty node.
  if (event->type() != QAccessible::ObjectDestroyed) seen.about = Node(event->accessibleInterface());
  Seen().push_back(seen);
}

// Menu commands are looked up in the main window's menu, so this gives null until the application
// has a main window with a menu attached.
QAction* ActionOf(int commandId) {
  Application* app = ActiveApplication();
  if (!app || !app->MainWindow || !app->MainWindow->Attr.Menu) return nullptr;
  return app->MainWindow->Attr.Menu->Action(commandId);
}

}  // namespace

AccessibilityOn::AccessibilityOn() {
  // Emptied before the sink goes in, so that the first event a test sees comes from its own
  // actions.
  Seen().clear();
  SetAccessibleEventSink(Record);
}

AccessibilityOn::~AccessibilityOn() {
  // The sink is taken out first, so nothing can be recorded after the list is emptied. Sink and
  // list are shared by the whole process: of two overlapping objects, the first to end stops
  // recording for both.
  SetAccessibleEventSink(nullptr);
  Seen().clear();
}

AccessibleNode WindowNode(HWND wnd) { return Node(Of(wnd)); }

std::vector<AccessibleNode> WindowChildren(HWND wnd) {
  std::vector<AccessibleNode> children;
  if (QAccessibleInterface* iface = Of(wnd))
    for (int i = 0; i < iface->childCount(); ++i) children.push_back(Node(iface->child(i)));
  return children;
}

// -1 means that the window has no table interface, which keeps it apart from a table with 0 rows.
int TableRows(HWND wnd) {
  QAccessibleTableInterface* table = TableOf(wnd);
  return table ? table->rowCount() : -1;
}

int TableColumns(HWND wnd) {
  QAccessibleTableInterface* table = TableOf(wnd);
  return table ? table->columnCount() : -1;
}

AccessibleNode TableCell(HWND wnd, int row, int column) {
  QAccessibleTableInterface* table = TableOf(wnd);
  return table ? Node(table->cellAt(row, column)) : AccessibleNode{};
}

// Goes the way a screen reader does, from a cell to the headings it names, here from the cell in
// row 0. Without such a cell, or when it names no heading, the node is empty.
AccessibleNode ColumnHeading(HWND wnd, int column) {
  QAccessibleTableInterface* table = TableOf(wnd);
  QAccessibleInterface* cell = table ? table->cellAt(0, column) : nullptr;
  QList<QAccessibleInterface*> headings =
      cell && cell->tableCellInterface() ? cell->tableCellInterface()->columnHeaderCells() : QList<QAccessibleInterface*>{};
  return headings.isEmpty() ? AccessibleNode{} : Node(headings.first());
}

AccessibleNode TableFocus(HWND wnd) {
  QAccessibleInterface* iface = Of(wnd);
  return iface ? Node(iface->focusChild()) : AccessibleNode{};
}

// Presses the table as a whole, through the client widget's own interface; CellAction is the
// counterpart for a single cell. Nothing happens when no action interface is offered.
void TableAction(HWND wnd) {
  QAccessibleInterface* iface = Of(wnd);
  if (QAccessibleActionInterface* action = iface ? iface->actionInterface() : nullptr)
    action->doAction(QAccessibleActionInterface::pressAction());
}

void CellAction(HWND wnd, int row, int column, const std::string& name) {
  QAccessibleTableInterface* table = TableOf(wnd);
  QAccessibleInterface* cell = table ? table->cellAt(row, column) : nullptr;
  QAccessibleActionInterface* action = cell ? cell->actionInterface() : nullptr;
  if (!action) return;
  // Any name other than "focus" presses the cell, a misspelt one included.
  action->doAction(name == "focus" ? QAccessibleActionInterface::setFocusAction()
                                   : QAccessibleActionInterface::pressAction());
}

// Lets a test check that reading a table does not create an object for every cell. 0 is also the
// answer when the window has no accessible state.
std::size_t CellObjectsMade(HWND wnd) {
  WindowNative* w = AsWindowNative(wnd);
  AccessibleState* state = w && w->client ? AccessibleState::Of(w->client) : nullptr;
  return state ? state->CellsMade() : 0;
}

// Dialog controls are found by id and asked through their own widget, whereas Of goes through a
// window's client widget.
QAccessibleInterface* ControlInterface(HWND dialog, int id) {
  ControlWindow* control = FindDialogControl(dialog, id);
  return control && control->widget ? QAccessible::queryAccessibleInterface(control->widget.data()) : nullptr;
}

std::vector<AccessibleNode> ChildrenOf(QAccessibleInterface* iface) {
  std::vector<AccessibleNode> children;
  // The null test sits in the loop condition, so a missing control or dialog gives an empty list.
  // A null child still adds an empty node, which keeps entry i of the result equal to child i.
  for (int i = 0; iface && i < iface->childCount(); ++i) {
    QAccessibleInterface* child = iface->child(i);
    // Each child knows its place: the tree reads the same both ways.
    if (child && (child->parent() != iface || iface->indexOfChild(child) != i)) ADD_FAILURE() << "child " << i;
    children.push_back(Node(child));
  }
  return children;
}

AccessibleNode DialogControl(HWND dialog, int id) { return Node(ControlInterface(dialog, id)); }

AccessibleNode DialogControlParent(HWND dialog, int id) {
  QAccessibleInterface* iface = ControlInterface(dialog, id);
  return iface ? Node(iface->parent()) : AccessibleNode{};
}

std::vector<AccessibleNode> DialogControlChildren(HWND dialog, int id) { return ChildrenOf(ControlInterface(dialog, id)); }

std::vector<AccessibleNode> DialogChildren(HWND dialog) {
  DialogWindow* window = AsDialogWindow(dialog);
  return ChildrenOf(window && window->Widget() ? QAccessible::queryAccessibleInterface(window->Widget()) : nullptr);
}

AccessibleNode MenuItem(int commandId) {
  QAction* action = ActionOf(commandId);
  return action ? Node(QAccessible::queryAccessibleInterface(action)) : AccessibleNode{};
}

// An empty string stands both for an item without a shortcut and for a command that was not found;
// MenuItem tells the two apart through exists.
std::string MenuItemShortcut(int commandId) {
  QAction* action = ActionOf(commandId);
  QAccessibleInterface* iface = action ? QAccessible::queryAccessibleInterface(action) : nullptr;
  return iface ? ToAnsi(iface->text(QAccessible::Accelerator)) : "";
}

std::vector<AccessibleEventSeen> TakeAccessibleEvents() {
  std::vector<AccessibleEventSeen> events;
  // Swapping with the empty local list hands over the events and resets the record in one step, so
  // each call returns only what arrived since the one before. Recording goes on.
  events.swap(Seen());
  return events;
}

}  // namespace platform::test
