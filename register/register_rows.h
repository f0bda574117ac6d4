// The register's lines as rows for assistive technology: one row per entry
// of CheckList, its cells the texts the line draws, in the heading ribbon's
// columns, and the Cancelled mark as a last column that reads "Cleared".
// A row's action is the double-click on its line.
//
// Does not: paint (register_paint.cpp), or keep anything of the list: each
// cell is read from the list when it is asked for.
#pragma once

#include <string>

#include "platform/accessible.h"

class CheckWindow;

class RegisterRows : public AccessibleRows {
 public:
  explicit RegisterRows(CheckWindow& window) : window_(window) {}
  long RowCount() const override;
  int ColumnCount() const override;
  std::string ColumnName(int column) const override;
  std::string CellText(long row, int column) const override;
  bool IsMarkColumn(int column) const override;
  void ColumnSpan(int column, int& left, int& right) const override;
  void Activate(long row) override;

 private:
  CheckWindow& window_;
};
