/*
 * Fills a layout from a built-in preset and decides whether a layout holds enough to read a
 * statement with. A preset replaces the whole layout, so settings for single fields have to be
 * applied after it. The width computed here is the number of fields the row reader asks of a row.
 */
#include "cli/csv_layout.h"

#include <algorithm>

#include "cli/calendar.h"

namespace {

// Delimiter, decimal separator, date format and header keep the struct's defaults, so changing
// those defaults changes this preset too.
CsvLayout UsSigned() {
  CsvLayout l;
  l.DateColumn = 1;
  l.NumberColumn = 2;
  l.PayeeColumn = 3;
  l.AmountColumn = 4;
  l.Names = {"Date", "Check Number", "Description", "Amount"};
  return l;
}

CsvLayout EuSplit() {
  CsvLayout l;
  l.Delimiter = ';';
  l.Decimal = ',';
  l.DateFormat = "%d.%m.%Y";
  l.DateColumn = 1;
  l.PayeeColumn = 2;
  l.NumberColumn = 3;
  l.DebitColumn = 4;
  l.CreditColumn = 5;
  l.Names = {"Date", "Description", "Check Number", "Debit", "Credit"};
  return l;
}

}  // namespace

// Columns count from 1 and 0 means absent, so the highest one is also the fewest fields a row
// needs: 5 for eu-split.
int CsvLayout::Width() const {
  return std::max({DateColumn, AmountColumn, DebitColumn, CreditColumn, PayeeColumn, NumberColumn, MemoColumn});
}

bool CsvPreset(std::string_view name, CsvLayout& layout) {
  if (name == "us-signed") layout = UsSigned();
  else if (name == "eu-split") layout = EuSplit();
  else return false;
  return true;
}

std::vector<std::string> CsvPresetNames() { return {"us-signed", "eu-split"}; }

// The first test that fails supplies the reason; why is left untouched when the layout passes.
bool CheckCsvLayout(const CsvLayout& layout, std::string& why) {
  if (layout.DateColumn < 1) why = "a CSV statement needs its date column (--date-col)";
  else if (!IsDateFormat(layout.DateFormat)) why = "the date format \"" + layout.DateFormat + "\" needs %d, %m and %Y or %y once each";
  else if (layout.AmountColumn > 0 && (layout.DebitColumn > 0 || layout.CreditColumn > 0))
    why = "give either an amount column or debit and credit columns, not both";
  else if (layout.AmountColumn < 1 && (layout.DebitColumn < 1 || layout.CreditColumn < 1))
    why = "a CSV statement needs an amount column (--amount-col) or debit and credit columns (--debit-col, --credit-col)";
  else if (layout.Delimiter == layout.Decimal || layout.Delimiter == '"' || layout.Delimiter == '\n' || layout.Delimiter == '\r')
    why = "the delimiter cannot be the decimal separator, a quote or a line end";
  else return true;
  return false;
}
