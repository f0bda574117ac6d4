// Dialog 190, "CSV Layout": how Import Statement reads a CSV statement. It
// shows the file's header (101) and its first lines (102); the user takes a
// preset (110 US, 111 European) or names each column as the header does
// (112, then 120 to 127, the direction column beside an unsigned amount
// included), with the date format (130), the delimiter (131)
// and the decimal comma (132). OK refuses a name the header lacks, or a
// layout without a date or an amount, in a box, and stays open.
//
// Does not: remember the choice (the command writes it to the profile) or
// read the statement's rows.
#pragma once

#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/wintypes.h"
#include "statement/csv_layout_choice.h"

inline constexpr int CsvLayoutDialogId = 190;

// The dialog's transfer record, field by field in the order of its controls.
struct CsvLayoutRecord {
  WORD Us, Eu, ByNames;
  char Date[25], Amount[25], Debit[25], Credit[25], Direction[25], Payee[25], Number[25], Memo[25];
  char DateFormat[21];
  char Delimiter[5];  // one character, or "tab"
  WORD DecimalComma;
};
static_assert(sizeof(CsvLayoutRecord) == 3 * 2 + 8 * 25 + 21 + 5 + 2, "the fields follow each other");

CsvLayoutRecord RecordOf(const CsvLayoutChoice& choice);
CsvLayoutChoice ChoiceOf(const CsvLayoutRecord& record);

class CsvLayoutDialog : public Dialog {
 public:
  // head: the start of the file, as UTF-8.
  CsvLayoutDialog(Window* parent, std::string head);
  void SetupWindow() override;
  void Ok() override;

  CsvLayoutRecord Record{};
  CsvLayout Layout;  // once OK ended it

 private:
  std::string head_;
};
