#include "print/print_lines.h"

#include <algorithm>
#include <cstring>

#include "data/check_list.h"
#include "data/month_file.h"
#include "data/open_account_state.h"
#include "print/printer_job.h"

namespace {

constexpr int NumberWidth = 5;
constexpr int PayeeWidth = 31;
constexpr int AmountWidth = 9;
constexpr int DateWidth = 9;
constexpr std::size_t MemoPrinted = 25;

// A tab is one character cell, on screen and in the printed columns: it
// goes to paper as one blank, not to the printer's next tab stop.
void Append(char* line, const char* text, std::size_t most = PrintLineSize) {
  const std::size_t used = std::strlen(line);
  std::size_t n = std::min(std::strlen(text), most);
  n = std::min(n, PrintLineSize - 1 - used);
  std::replace_copy(text, text + n, line + used, '\t', ' ');
  line[used + n] = 0;
}

void AppendFilled(char* line, const char* text, int width) {
  Append(line, text);
  AppendSpaces(line, width - static_cast<int>(std::strlen(text)));
}

void BuildLine(char* line, const char* marker, const char* number, const char* payee, const char* amount,
               const char* date, const char* memo) {
  line[0] = 0;
  Append(line, marker);
  AppendFilled(line, number, NumberWidth);
  AppendFilled(line, payee, PayeeWidth);
  AppendFilled(line, amount, AmountWidth);
  AppendFilled(line, date, DateWidth);
  Append(line, memo, MemoPrinted);
}

}  // namespace

void AppendSpaces(char* line, int count) {
  std::size_t used = std::strlen(line);
  for (; count > 0 && used + 1 < PrintLineSize; --count) line[used++] = ' ';
  line[used] = 0;
}

void BuildWindowLine(const CheckRec& check, char* line) {
  BuildLine(line, check.Cancelled ? "*" : " ", check.Number, check.Payee, check.Amount, check.Date, check.Memo);
}

void BuildRegisterLine(const MonthFileRecord& record, char* line) {
  BuildLine(line, record.Flag[0] == '1' ? "* " : "  ", record.Number, record.Payee, record.Amount, record.Date,
            record.Memo);
}

PrintedPage::PrintedPage() : y_(2 * PrintLineHeight) {
  PrintText(PrintHeading, PrintLeftMargin, 1);
  PrintText(PrintRule, PrintLeftMargin, PrintLineHeight + 1);
}

// The next line must lie wholly inside the printable height, its bottom
// included; a line whose top only reaches the height would fall off the page.
void PrintedPage::PrintEntryLine(const char* line) {
  PrintText(line, PrintLeftMargin, y_);
  y_ += PrintLineHeight;
  if (y_ + PrintTextHeight > PrintPageHeight) {
    NewPage();
    y_ = 2 * PrintLineHeight;
  }
}
