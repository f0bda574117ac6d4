/*
 * Builds the preset layouts, reads a column as a user writes it, and checks a finished layout,
 * keeping no state between calls. A preset replaces the whole layout, so single settings have to
 * be changed after it, not before. CheckCsvLayout stops at the first fault and returns it with a
 * role; CsvLayoutFaultText needs that result together with the same layout, whose date format and
 * column name it quotes.
 */
#include "cli/csv_layout.h"

#include <algorithm>

#include "cli/calendar.h"
#include "cli/text.h"

namespace {

// Number 0 leaves the column to be found by name in the header; a number above 0 wins over the
// name.
void Set(CsvLayout& l, CsvRole role, int number, std::string name) { l.Column(role) = {number, std::move(name)}; }

// Delimiter, decimal point, date format and header row come from CsvLayout's defaults, so a change
// to those changes this preset.
CsvLayout UsSigned() {
  CsvLayout l;
  Set(l, CsvRole::Date, 1, "Date");
  Set(l, CsvRole::Number, 2, "Check Number");
  Set(l, CsvRole::Payee, 3, "Description");
  Set(l, CsvRole::Amount, 4, "Amount");
  return l;
}

CsvLayout EuSplit() {
  CsvLayout l;
  l.Delimiter = ';';
  l.Decimal = ',';
  l.DateFormat = "%d.%m.%Y";
  Set(l, CsvRole::Date, 1, "Date");
  Set(l, CsvRole::Payee, 2, "Description");
  Set(l, CsvRole::Number, 3, "Check Number");
  Set(l, CsvRole::Debit, 4, "Debit");
  Set(l, CsvRole::Credit, 5, "Credit");
  return l;
}

// The columns by name: these exports put further columns between them,
// and not always in the same order.
CsvLayout UsDirection() {
  CsvLayout l;
  Set(l, CsvRole::Date, 0, "Date");
  Set(l, CsvRole::Payee, 0, "Description");
  Set(l, CsvRole::Amount, 0, "Amount");
  Set(l, CsvRole::Direction, 0, "Transaction Type");
  Set(l, CsvRole::Memo, 0, "Notes");
  return l;
}

// The delimiter stays a comma, the same as the decimal separator, so the statement reader tracks
// quotes and takes "1,25" only when quoted.
CsvLayout NlDirection() {
  CsvLayout l;
  l.Decimal = ',';
  l.DateFormat = "%Y%m%d";
  Set(l, CsvRole::Date, 0, "Datum");
  Set(l, CsvRole::Payee, 0, "Naam / Omschrijving");
  Set(l, CsvRole::Direction, 0, "Af Bij");
  Set(l, CsvRole::Amount, 0, "Bedrag (EUR)");
  Set(l, CsvRole::Memo, 0, "Mededelingen");
  return l;
}

bool Has(const CsvLayout& l, CsvRole role) { return l.Column(role).Given(); }

}  // namespace

CsvColumn CsvColumnFromText(std::string_view text) {
  const std::string_view trimmed = Trim(text);
  // Empty text counts as no digits and ends as a column with neither number nor name; "-3" becomes
  // a name.
  const bool digits = !trimmed.empty() && std::all_of(trimmed.begin(), trimmed.end(), [](char c) {
    return c >= '0' && c <= '9';
  });
  if (!digits) return {0, std::string(trimmed)};
  // More digits than a column number has stay beyond the limit.
  if (trimmed.size() > 6) return {kCsvColumnLimit + 1, ""};
  // At most six digits get here, so stoi cannot overflow; 1001 to 999999 pass and are left for
  // CheckCsvLayout to refuse.
  return {std::stoi(std::string(trimmed)), ""};
}

// Columns still to be found by name count as 0: eu-split gives 5, us-direction 0 until the reader
// fills in the numbers. The reader checks each row against this width before it indexes the
// fields.
int CsvLayout::Width() const {
  int width = 0;
  for (const CsvColumn& c : Columns) width = std::max(width, c.Number);
  return width;
}

// An unknown name leaves layout untouched.
bool CsvPreset(std::string_view name, CsvLayout& layout) {
  if (name == "us-signed") layout = UsSigned();
  else if (name == "eu-split") layout = EuSplit();
  else if (name == "us-direction") layout = UsDirection();
  else if (name == "nl-direction") layout = NlDirection();
  else return false;
  return true;
}

std::vector<std::string> CsvPresetNames() { return {"us-signed", "eu-split", "us-direction", "nl-direction"}; }

CsvLayoutCheck CheckCsvLayout(const CsvLayout& l) {
  using F = CsvLayoutFault;
  // The index doubles as the role, so kCsvRoles must equal the number of CsvRole values.
  for (std::size_t r = 0; r < kCsvRoles; ++r) {
    const CsvRole role = static_cast<CsvRole>(r);
    if (l.Columns[r].Number > kCsvColumnLimit) return {F::ColumnRange, role};
    if (l.Columns[r].ByName() && !l.Header) return {F::NameWithoutHeader, role};
  }
  // One of the two is enough: an amount column beside a lone debit column is refused as
  // AmountAndSplit.
  const bool split = Has(l, CsvRole::Debit) || Has(l, CsvRole::Credit);
  if (!Has(l, CsvRole::Date)) return {F::NoDate, CsvRole::Date};
  if (!IsDateFormat(l.DateFormat)) return {F::DateFormat, CsvRole::Date};
  if (Has(l, CsvRole::Amount) && split) return {F::AmountAndSplit, CsvRole::Amount};
  if (Has(l, CsvRole::Direction) && split) return {F::DirectionWithSplit, CsvRole::Direction};
  // The role names the missing half: Credit when only Debit is given, otherwise Debit.
  if (!Has(l, CsvRole::Amount) && !(Has(l, CsvRole::Debit) && Has(l, CsvRole::Credit)))
    return {F::NoAmount, Has(l, CsvRole::Debit) ? CsvRole::Credit : CsvRole::Debit};
  // No column is at fault here, so Date only fills the role.
  if (l.Delimiter == '"' || l.Delimiter == '\n' || l.Delimiter == '\r') return {F::Delimiter, CsvRole::Date};
  return {};
}

std::string CsvLayoutFaultText(const CsvLayoutCheck& check, const CsvLayout& layout,
                               const std::function<std::string(CsvRole)>& columnName) {
  // Called for every fault, even those whose text names no column, so columnName must hold a
  // function and accept any role.
  const std::string column = columnName(check.Role);
  switch (check.Fault) {
    case CsvLayoutFault::None: return "";
    case CsvLayoutFault::NoDate: return "a CSV statement needs its date column (" + column + ")";
    case CsvLayoutFault::DateFormat:
      return "the date format \"" + layout.DateFormat +
             "\" needs %d, %m and %Y or %y once each (and may give the time with %H, %M, %S and %z)";
    case CsvLayoutFault::AmountAndSplit:
      return "give either an amount column (" + column + ") or debit and credit columns (" +
             columnName(CsvRole::Debit) + ", " + columnName(CsvRole::Credit) + "), not both";
    case CsvLayoutFault::NoAmount:
      return "a CSV statement needs an amount column (" + columnName(CsvRole::Amount) + ") or debit and credit columns (" +
             columnName(CsvRole::Debit) + ", " + columnName(CsvRole::Credit) + ")";
    case CsvLayoutFault::DirectionWithSplit:
      return "a direction column (" + column + ") goes with an amount column (" + columnName(CsvRole::Amount) +
             "), not with debit and credit columns";
    case CsvLayoutFault::Delimiter: return "the delimiter cannot be a quote or a line end";
    case CsvLayoutFault::ColumnRange:
      return "a column (" + column + ") is a number from 1 to " + std::to_string(kCsvColumnLimit) + " or a header's name";
    case CsvLayoutFault::NameWithoutHeader:
      return "a column (" + column + ") named \"" + layout.Column(check.Role).Name +
             "\" needs the header row that gives the names; without one, give its number";
  }
  // Reached only by a value outside the enum; with no default case, a compiler can warn when a new
  // fault lacks its text.
  return "";
}
