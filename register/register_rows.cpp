// The register's rows, read from CheckList as the paint draws them.
#include "register/register_rows.h"

#include <cstring>
#include <iterator>

#include "data/check_list.h"
#include "data/open_account_state.h"
#include "register/check_window.h"
#include "register/register_line.h"

namespace {

struct Column {
  const char* name;
  int left, right;  // the heading ribbon's column, in the register's pixels
};

// The mark is drawn at x = 5, left of the number: its column ends where
// the number begins.
constexpr Column Columns[] = {
    {"Number", 20, 67}, {"Date", 69, 129}, {"Amount", 131, 211}, {"Payee", 213, 411},
    {"Memo", 413, 599}, {"Cleared", 0, 20},
};
constexpr int MarkColumn = 5;

std::string Field(const char* text, std::size_t room) { return std::string(text, strnlen(text, room)); }

}  // namespace

long RegisterRows::RowCount() const { return CheckCount; }

int RegisterRows::ColumnCount() const { return static_cast<int>(std::size(Columns)); }

std::string RegisterRows::ColumnName(int column) const {
  return column >= 0 && column < ColumnCount() ? Columns[column].name : "";
}

std::string RegisterRows::CellText(long row, int column) const {
  if (row < 0 || row >= CheckCount) return "";
  const CheckRec& check = *CheckAt(static_cast<std::int16_t>(row + 1));
  switch (column) {
    case 0: return Field(check.Number, sizeof check.Number);
    case 1: return Field(check.Date, sizeof check.Date);
    case 2: return Field(check.Amount, sizeof check.Amount);
    case 3: return Field(check.Payee, RegisterPayeeShown);
    case 4: return Field(check.Memo, sizeof check.Memo - 1);
    case MarkColumn: return check.Cancelled ? "*" : "";
    default: return "";
  }
}

bool RegisterRows::IsMarkColumn(int column) const { return column == MarkColumn; }

void RegisterRows::ColumnSpan(int column, int& left, int& right) const {
  if (column < 0 || column >= ColumnCount()) return;
  left = Columns[column].left;
  right = Columns[column].right;
}

void RegisterRows::Activate(long row) { window_.ActivateRow(row); }
