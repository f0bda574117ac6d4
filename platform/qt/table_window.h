// The native window of a dialog's table control: a QTableView of plain
// cells over a model that keeps the dialog's texts as given (code page
// 1252) and makes each cell's text only when the view or a screen reader
// asks for it, so that a statement of thousands of lines is shown at once.
// Whole rows are selected; a row's first cell is checkable when the dialog
// gives the row a tick box. Internal to the platform; made by the dialog
// builder.
#pragma once

#include <QAbstractTableModel>
#include <QTableView>
#include <string>
#include <vector>

#include "platform/qt/control_window.h"

namespace platform {

class TableModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  void SetColumns(std::vector<std::string> headings);
  // Rows appended while the view is not shown are taken in at Flush.
  void Append(std::vector<std::string> cells, int tick);
  void Flush();
  int Tick(int row) const;
  const std::string& Cell(int row, int column) const;

 private:
  std::vector<std::string> headings_;
  std::vector<std::vector<std::string>> rows_;
  std::vector<int> ticks_;
  std::size_t shown_ = 0;  // rows the view knows of
};

class TableWindow : public ControlWindow {
 public:
  TableWindow(QTableView* table, TableModel* model, NativeWindow* dialog, int id)
      : ControlWindow(table, dialog, id, ControlKind::Table), model_(model) {}
  void SetText(const QString&) override {}
  QString Text() const override { return QString(); }
  QTableView* Table() const { return static_cast<QTableView*>(widget.data()); }
  TableModel* Model() const { return model_; }
  // The rows in, the first current, each column as wide as its first rows need.
  void FitColumns();

 private:
  TableModel* model_;  // owned by the view
};

// The table control of the id in a dialog, or nullptr.
TableWindow* FindTable(HWND dialog, int id);

}  // namespace platform
