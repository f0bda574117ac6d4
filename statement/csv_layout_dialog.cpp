/*
 * Runs the CSV layout dialog and converts between the choice, held in UTF-8, and the fixed ANSI
 * fields of its transfer record. The constructor creates the controls and points the transfer at
 * Record; SetupWindow shows the header and first lines from the head of the file. Ok transfers the
 * controls into Record, turns it into a choice with ChoiceOf and closes only when LayoutOfChoice
 * has filled Layout.
 */
#include "statement/csv_layout_dialog.h"

#include <cstdio>
#include <cstring>

#include "cli/text.h"
#include "platform/services.h"

namespace {

template <std::size_t N>
void Put(char (&field)[N], const std::string& utf8) {
  // Cuts a text that is too long and still terminates it: a 25-byte field keeps at most 24 bytes.
  std::snprintf(field, N, "%s", AnsiFromUtf8(utf8).c_str());
}

}  // namespace

CsvLayoutRecord RecordOf(const CsvLayoutChoice& c) {
  CsvLayoutRecord r{};
  r.Us = c.What == CsvLayoutChoice::UsSigned;
  r.Eu = c.What == CsvLayoutChoice::EuSplit;
  r.ByNames = c.What == CsvLayoutChoice::ByNames;
  Put(r.Date, c.Date);
  Put(r.Amount, c.Amount);
  Put(r.Debit, c.Debit);
  Put(r.Credit, c.Credit);
  Put(r.Direction, c.Direction);
  Put(r.Payee, c.Payee);
  Put(r.Number, c.Number);
  Put(r.Memo, c.Memo);
  Put(r.DateFormat, c.DateFormat);
  Put(r.Delimiter, c.Delimiter == '\t' ? std::string("tab") : std::string(1, c.Delimiter));
  r.DecimalComma = c.DecimalComma;
  return r;
}

CsvLayoutChoice ChoiceOf(const CsvLayoutRecord& r) {
  CsvLayoutChoice c;
  // With none of the three buttons set, the choice falls back to the US preset.
  c.What = r.Eu ? CsvLayoutChoice::EuSplit : r.ByNames ? CsvLayoutChoice::ByNames : CsvLayoutChoice::UsSigned;
  c.Date = Utf8FromAnsi(r.Date);
  c.Amount = Utf8FromAnsi(r.Amount);
  c.Debit = Utf8FromAnsi(r.Debit);
  c.Credit = Utf8FromAnsi(r.Credit);
  c.Direction = Utf8FromAnsi(r.Direction);
  c.Payee = Utf8FromAnsi(r.Payee);
  c.Number = Utf8FromAnsi(r.Number);
  c.Memo = Utf8FromAnsi(r.Memo);
  c.DateFormat = r.DateFormat;
  const std::string delimiter(Trim(r.Delimiter));
  // '\0' marks an entry that is neither one character nor "tab"; Ok refuses it when the columns go
  // by name.
  c.Delimiter = delimiter == "tab" ? '\t' : delimiter.size() == 1 ? delimiter[0] : '\0';
  c.DecimalComma = r.DecimalComma != 0;
  return c;
}

CsvLayoutDialog::CsvLayoutDialog(Window* parent, std::string head)
    : Dialog(parent, CsvLayoutDialogId), head_(std::move(head)) {
  for (int id = 110; id <= 112; ++id) new RadioButton(this, id);
  // The controls are created in the order of the record's fields, so 127 (Direction) comes before
  // 124 (Payee). The sizes 25, 21 and 5 are those of the record's arrays and must change with
  // them.
  for (int id : {120, 121, 122, 123, 127, 124, 125, 126}) new Edit(this, id, 25);
  new Edit(this, 130, 21);
  new Edit(this, 131, 5);
  new CheckBox(this, 132);
  TransferBuffer = &Record;
}

void CsvLayoutDialog::SetupWindow() {
  Dialog::SetupWindow();
  std::string names;
  // No delimiter has been chosen yet, so the header is split at the likely one; Ok splits it again
  // at the user's.
  for (const std::string& n : CsvHeaderNames(head_, LikelyDelimiter(head_))) names += (names.empty() ? "" : ", ") + n;
  SetDlgItemText(HWindow, 101, AnsiFromUtf8(names).c_str());
  SetDlgItemText(HWindow, 102, AnsiFromUtf8(CsvFirstLines(head_, 3)).c_str());
}

void CsvLayoutDialog::Ok() {
  TransferData(TF_GETDATA);
  const CsvLayoutChoice choice = ChoiceOf(Record);
  std::string why;
  if (choice.What == CsvLayoutChoice::ByNames && choice.Delimiter == '\0') why = "the delimiter is one character, or tab";
  // A reason already found skips LayoutOfChoice, which would otherwise split and search the header
  // with a delimiter of '\0'.
  if (!why.empty() || !LayoutOfChoice(choice, CsvHeaderNames(head_, choice.Delimiter), Layout, why)) {
    MessageBoxUtf8(HWindow, ("The CSV layout cannot be read with: " + why + ".").c_str(), "CSV Layout",
                   MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  EndDialog(IDOK);
}
