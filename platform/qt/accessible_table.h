// The accessible interfaces of a painted client window: the window itself
// (a table when it shows rows, otherwise a pane that holds its controls and
// its drawn texts), one cell of its rows, and one drawn text. They read the
// window's AccessibleState on every question, so they never show stale
// rows. Internal to the platform.
//
// Does not: keep rows or texts of their own, or send events (the state
// does).
#pragma once

#include <QAccessibleWidget>
#include <QPointer>

#include "platform/qt/accessible_state.h"
#include "platform/qt/client_widget.h"

namespace platform {

class ClientAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  explicit ClientAccessible(ClientWidget* client);

  QAccessible::Role role() const override;
  QString text(QAccessible::Text t) const override;
  QAccessible::State state() const override;
  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;
  QAccessibleInterface* focusChild() const override;
  void* interface_cast(QAccessible::InterfaceType t) override;

  // The table.
  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int row, int column) const override;
  int selectedCellCount() const override { return 0; }
  QList<QAccessibleInterface*> selectedCells() const override { return {}; }
  QString columnDescription(int column) const override;
  QString rowDescription(int) const override { return {}; }
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override { return 0; }
  int columnCount() const override;
  int rowCount() const override;
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override { return {}; }
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int) const override { return false; }
  bool selectRow(int) override { return false; }
  bool selectColumn(int) override { return false; }
  bool unselectRow(int) override { return false; }
  bool unselectColumn(int) override { return false; }
  void modelChange(QAccessibleTableModelChangeEvent* event) override;

  // The table's action: the current row's.
  QStringList actionNames() const override;
  void doAction(const QString& name) override;

  ClientWidget* Client() const { return static_cast<ClientWidget*>(widget()); }
  AccessibleState* State() const { return AccessibleState::Of(widget()); }

 private:
  AccessibleRows* Rows() const;
  int BaseChildren() const;
};

// What a cell and a drawn text have alike: a leaf under the client
// window's interface, with no object of its own.
class ClientLeafAccessible : public QAccessibleInterface {
 public:
  explicit ClientLeafAccessible(ClientWidget* client) : client_(client) {}

  QObject* object() const override { return nullptr; }
  QWindow* window() const override;
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  void setText(QAccessible::Text, const QString&) override {}

 protected:
  QPointer<ClientWidget> client_;
};

class CellAccessible : public ClientLeafAccessible, public QAccessibleTableCellInterface, public QAccessibleActionInterface {
 public:
  CellAccessible(ClientWidget* client, long row, int column);

  bool isValid() const override;
  QString text(QAccessible::Text t) const override;
  QRect rect() const override;
  QAccessible::Role role() const override;
  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType t) override;

  bool isSelected() const override { return false; }
  QList<QAccessibleInterface*> columnHeaderCells() const override;
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override { return column_; }
  int rowIndex() const override { return static_cast<int>(row_); }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return parent(); }

  QStringList actionNames() const override;
  void doAction(const QString& name) override;
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  bool Heading() const { return row_ < 0; }
  AccessibleRows* Rows() const;
  bool Marked() const;

  long row_;
  int column_;
};

// A drawn text: a label, a column heading, or a status (a status bar that
// holds its announcement).
class TextAccessible : public ClientLeafAccessible {
 public:
  TextAccessible(ClientWidget* client, int id);

  bool isValid() const override { return Find() != nullptr; }
  QString text(QAccessible::Text t) const override;
  QRect rect() const override;
  QAccessible::Role role() const override;
  QAccessible::State state() const override;
  QAccessibleInterface* child(int index) const override;
  int childCount() const override;
  int indexOfChild(const QAccessibleInterface* child) const override;

 private:
  const AccessibleState::Text* Find() const;
  int id_;
};

// A status text's announcement: a notification with the status's text,
// shown (and so spoken) each time the text changes.
class AnnouncementAccessible : public ClientLeafAccessible {
 public:
  AnnouncementAccessible(ClientWidget* client, int id) : ClientLeafAccessible(client), id_(id) {}

  bool isValid() const override { return Find() != nullptr; }
  QAccessibleInterface* parent() const override;
  QString text(QAccessible::Text t) const override;
  QRect rect() const override;
  QAccessible::Role role() const override { return QAccessible::Notification; }
  QAccessible::State state() const override;

 private:
  const AccessibleState::Text* Find() const;
  int id_;
};

}  // namespace platform
