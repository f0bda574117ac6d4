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

void Append(char* line, const char* text, std::size_t most = PrintLineSize) {
  const std::size_t used = std::strlen(line);
  std::size_t n = std::min(std::strlen(text), most);
  n = std::min(n, PrintLineSize - 1 - used);
  std::memcpy(line + used, text, n);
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

void PrintedPage::PrintEntryLine(const char* line) {
  PrintText(line, PrintLeftMargin, y_);
  y_ += PrintLineHeight;
  if (y_ > PrintPageHeight) {
    NewPage();
    y_ = 2 * PrintLineHeight;
  }
}
