#include "platform/qt/table_window.h"

#include <QHeaderView>

#include "platform/qt/cp1252.h"
#include "platform/qt/dialog_window.h"
#include "platform/table.h"

namespace platform {

void TableWindow::SetColumns(const QStringList& headings) {
  QTableWidget* table = Table();
  table->clear();
  table->setRowCount(0);
  table->setColumnCount(static_cast<int>(headings.size()));
  table->setHorizontalHeaderLabels(headings);
}

void TableWindow::AddRow(const QStringList& cells, int tick) {
  QTableWidget* table = Table();
  const int row = table->rowCount();
  table->insertRow(row);
  for (int column = 0; column < cells.size() && column < table->columnCount(); ++column) {
    auto* item = new QTableWidgetItem(cells[column]);
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (column == 0 && tick != TableNoTick) {
      flags |= Qt::ItemIsUserCheckable;
      item->setCheckState(tick ? Qt::Checked : Qt::Unchecked);
    }
    item->setFlags(flags);
    table->setItem(row, column, item);
  }
  table->resizeColumnsToContents();
  if (row == 0) table->setCurrentCell(0, 0);
}

int TableWindow::Tick(int row) const {
  const QTableWidgetItem* item = Table()->item(row, 0);
  if (!item || !(item->flags() & Qt::ItemIsUserCheckable)) return TableNoTick;
  return item->checkState() == Qt::Checked ? 1 : 0;
}

TableWindow* FindTable(HWND dialog, int id) { return dynamic_cast<TableWindow*>(FindDialogControl(dialog, id)); }

}  // namespace platform

void SetTableColumns(HWND dialog, int id, const std::vector<std::string>& headings) {
  platform::TableWindow* table = platform::FindTable(dialog, id);
  if (!table) return;
  QStringList texts;
  for (const std::string& h : headings) texts << platform::FromAnsi(h.c_str());
  table->SetColumns(texts);
}

void AddTableRow(HWND dialog, int id, const std::vector<std::string>& cells, int tick) {
  platform::TableWindow* table = platform::FindTable(dialog, id);
  if (!table) return;
  QStringList texts;
  for (const std::string& c : cells) texts << platform::FromAnsi(c.c_str());
  table->AddRow(texts, tick);
}

bool TableRowTicked(HWND dialog, int id, int row) {
  platform::TableWindow* table = platform::FindTable(dialog, id);
  return table && table->Tick(row) == 1;
}

int TableRowCount(HWND dialog, int id) {
  platform::TableWindow* table = platform::FindTable(dialog, id);
  return table ? table->Table()->rowCount() : 0;
}
