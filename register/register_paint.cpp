// The register's paint: one line per entry, in list order, each field at
// its column's place (register_line.h).
#include <algorithm>
#include <cstring>

#include "data/open_account_state.h"
#include "platform/gdi.h"
#include "register/check_window.h"
#include "register/register_line.h"

namespace {

constexpr int MemoPadding = 25;    // blanks after the memo wipe what stood there
constexpr std::size_t MemoRoom = sizeof(CheckRec::Memo) - 1;

void Text(HDC dc, int x, int y, const char* text, std::size_t length) {
  TextOut(dc, x, y, text, static_cast<int>(length));
}

int X(RegisterColumnIndex column) { return RegisterColumns[column].textX; }

void PaintLine(HDC dc, int y, const CheckRec& check) {
  if (check.Cancelled) Text(dc, X(RegisterCleared), y, "*", 1);
  Text(dc, X(RegisterNumber), y, check.Number, strnlen(check.Number, sizeof check.Number));
  Text(dc, X(RegisterDate), y, check.Date, strnlen(check.Date, sizeof check.Date));
  SetTextAlign(dc, TA_RIGHT);
  Text(dc, X(RegisterAmount), y, check.Amount, strnlen(check.Amount, sizeof check.Amount));
  SetTextAlign(dc, TA_LEFT);
  Text(dc, X(RegisterPayee), y, check.Payee, strnlen(check.Payee, RegisterPayeeShown));
  Text(dc, RegisterMemoWipeX, y, "  ", 2);
  char memo[MemoRoom + MemoPadding + 1];
  std::size_t length = strnlen(check.Memo, MemoRoom);
  std::memcpy(memo, check.Memo, length);
  std::memset(memo + length, ' ', MemoPadding);
  Text(dc, X(RegisterMemo), y, memo, length + MemoPadding);
}

}  // namespace

// Only the lines that meet the update rectangle are drawn: a long month
// costs a walk along the list, not a drawing of every line.
void CheckWindow::Paint(HDC dc, const RECT& update) {
  if (RowHeight <= 0 || update.bottom <= 0) return;
  long first = std::max(0, update.top) / RowHeight;
  long last = (update.bottom - 1) / RowHeight;
  long i = 0;
  for (const CheckRec* check = CheckHead; check && i <= last; check = check->Next, ++i)
    if (i >= first) PaintLine(dc, static_cast<int>(i * RowHeight), *check);
}
