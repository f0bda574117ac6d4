/*
 * Fills and reads a dialog's table through calls that name the dialog and the control id.
 * SetTableColumns sets the headings and discards the old rows, so it comes before AddTableRow,
 * which stores rows without telling the view. FitTableColumns then announces the waiting rows in
 * one insertion and sizes the columns. Rows and ticks are parallel lists, and shown_ marks how
 * many of them the view knows.
 */
#include "platform/qt/table_window.h"

#include <QHeaderView>

#include "platform/qt/cp1252.h"
#include "platform/qt/dialog_window.h"
#include "platform/table.h"

namespace platform {

int TableModel::rowCount(const QModelIndex& parent) const {
  // Cells have no children, so a valid parent has no rows. Counting only announced rows keeps the
  // view from asking for those still waiting for Flush.
  return parent.isValid() ? 0 : static_cast<int>(shown_);
}

int TableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(headings_.size());
}

const std::string& TableModel::Cell(int row, int column) const {
  // Static because a reference to it is returned, for a row with fewer cells than headings. The
  // row itself must exist; data checks that first.
  static const std::string none;
  const auto& cells = rows_[static_cast<std::size_t>(row)];
  return static_cast<std::size_t>(column) < cells.size() ? cells[static_cast<std::size_t>(column)] : none;
}

QVariant TableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || static_cast<std::size_t>(index.row()) >= shown_) return {};
  if (role == Qt::DisplayRole) return FromAnsi(Cell(index.row(), index.column()));
  if (role == Qt::CheckStateRole && index.column() == 0 && Tick(index.row()) != TableNoTick)
    return Tick(index.row()) ? Qt::Checked : Qt::Unchecked;
  return {};
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
      static_cast<std::size_t>(section) >= headings_.size())
    return {};
  return FromAnsi(headings_[static_cast<std::size_t>(section)]);
}

Qt::ItemFlags TableModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (index.isValid() && index.column() == 0 && Tick(index.row()) != TableNoTick) flags |= Qt::ItemIsUserCheckable;
  return flags;
}

bool TableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::CheckStateRole || !index.isValid() || index.column() != 0 || Tick(index.row()) == TableNoTick)
    return false;
  // Qt::Checked is 2, but a set tick is kept as 1, the value TableRowTicked compares with.
  ticks_[static_cast<std::size_t>(index.row())] = value.toInt() == Qt::Checked ? 1 : 0;
  emit dataChanged(index, index, {Qt::CheckStateRole});
  return true;
}

void TableModel::SetColumns(std::vector<std::string> headings) {
  beginResetModel();
  headings_ = std::move(headings);
  rows_.clear();
  ticks_.clear();
  shown_ = 0;
  endResetModel();
}

void TableModel::Append(std::vector<std::string> cells, int tick) {
  rows_.push_back(std::move(cells));
  ticks_.push_back(tick);
}

void TableModel::Flush() {
  if (shown_ == rows_.size()) return;
  // The last row is inclusive: with 2 shown and 5 stored, rows 2 to 4 are announced. With nothing
  // new the range would run backwards, hence the early return.
  beginInsertRows({}, static_cast<int>(shown_), static_cast<int>(rows_.size()) - 1);
  shown_ = rows_.size();
  endInsertRows();
}

int TableModel::Tick(int row) const {
  return row >= 0 && static_cast<std::size_t>(row) < ticks_.size() ? ticks_[static_cast<std::size_t>(row)]
                                                                     : TableNoTick;
}

void TableWindow::FitColumns() {
  model_->Flush();
  // Needs the flushed rows. A current cell is kept, so fitting again does not move the user's
  // place.
  if (model_->rowCount() > 0 && !Table()->currentIndex().isValid()) Table()->setCurrentIndex(model_->index(0, 0));
  Table()->resizeColumnsToContents();
}

// Also null when the id belongs to another kind of control; the functions below then do nothing,
// or answer false or 0.
TableWindow* FindTable(HWND dialog, int id) { return dynamic_cast<TableWindow*>(FindDialogControl(dialog, id)); }

}  // namespace platform

void SetTableColumns(HWND dialog, int id, const std::vector<std::string>& headings) {
  if (platform::TableWindow* table = platform::FindTable(dialog, id)) table->Model()->SetColumns(headings);
}

void AddTableRow(HWND dialog, int id, const std::vector<std::string>& cells, int tick) {
  if (platform::TableWindow* table = platform::FindTable(dialog, id)) table->Model()->Append(cells, tick);
}

void FitTableColumns(HWND dialog, int id) {
  if (platform::TableWindow* table = platform::FindTable(dialog, id)) table->FitColumns();
}

bool TableRowTicked(HWND dialog, int id, int row) {
  platform::TableWindow* table = platform::FindTable(dialog, id);
  return table && table->Model()->Tick(row) == 1;
}

int TableRowCount(HWND dialog, int id) {
  platform::TableWindow* table = platform::FindTable(dialog, id);
  // Rows added since the last FitTableColumns are not counted.
  return table ? table->Model()->rowCount() : 0;
}
