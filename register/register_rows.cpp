// The register's rows, read from CheckList as the paint draws them.
#include "register/register_rows.h"

#include <cstring>
#include <iterator>

#include "data/check_list.h"
#include "data/open_account_state.h"
#include "register/check_window.h"
#include "register/register_line.h"

namespace {

// Stops at the terminator or after room bytes, whichever comes first, so a field filled to its
// last byte is still read within its bounds.
std::string Field(const char* text, std::size_t room) { return std::string(text, strnlen(text, room)); }

}  // namespace

long RegisterRows::RowCount() const { return CheckCount; }

int RegisterRows::ColumnCount() const { return static_cast<int>(std::size(RegisterColumns)); }

std::string RegisterRows::ColumnName(int column) const {
  return column >= 0 && column < ColumnCount() ? RegisterColumns[column].name : "";
}

std::string RegisterRows::CellText(long row, int column) const {
  if (row < 0 || row >= CheckCount) return "";
  // Rows count from 0 and CheckAt from 1, so row 0 asks for entry 1. The range test above must
  // come first, because the result is dereferenced.
  const CheckRec& check = *CheckAt(static_cast<std::int16_t>(row + 1));
  switch (column) {
    case RegisterNumber: return Field(check.Number, sizeof check.Number);
    case RegisterDate: return Field(check.Date, sizeof check.Date);
    case RegisterAmount: return Field(check.Amount, sizeof check.Amount);
    // Cut at 24 characters as PaintLine cuts it, so a longer payee is told as it is drawn.
    case RegisterPayee: return Field(check.Payee, RegisterPayeeShown);
    case RegisterMemo: return Field(check.Memo, sizeof check.Memo - 1);
    case RegisterCleared: return check.Cancelled ? "*" : "";
    default: return "";
  }
}

bool RegisterRows::IsMarkColumn(int column) const { return column == RegisterCleared; }

void RegisterRows::ColumnSpan(int column, int& left, int& right) const {
  // A column outside the table leaves left and right as the caller set them.
  if (column < 0 || column >= ColumnCount()) return;
  left = RegisterColumns[column].left;
  right = RegisterColumns[column].right;
}

void RegisterRows::Activate(long row) { window_.ActivateRow(row); }
