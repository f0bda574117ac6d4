// The native window of a dialog's table control: a QTableWidget of plain
// cells, whole rows selected, its first cell of a row checkable when the
// dialog gives the row a tick box. Internal to the platform; made by the
// dialog builder.
#pragma once

#include <QTableWidget>

#include "platform/qt/control_window.h"

namespace platform {

class TableWindow : public ControlWindow {
 public:
  TableWindow(QTableWidget* table, NativeWindow* dialog, int id) : ControlWindow(table, dialog, id, ControlKind::Table) {}
  void SetText(const QString&) override {}
  QString Text() const override { return QString(); }
  QTableWidget* Table() const { return static_cast<QTableWidget*>(widget.data()); }
  void SetColumns(const QStringList& headings);
  void AddRow(const QStringList& cells, int tick);
  // -1 for a row without a tick box, else 0 or 1.
  int Tick(int row) const;
};

// The table control of the id in a dialog, or nullptr.
TableWindow* FindTable(HWND dialog, int id);

}  // namespace platform
