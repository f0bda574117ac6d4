/*
 * Builds the CSV text of a year's entries: each entry in the month range becomes a row, its texts
 * converted to UTF-8 before they are quoted and joined.
 */
#include "cli/export_csv.h"

#include "cli/amount_text.h"
#include "cli/text.h"

namespace {

std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  // A quote inside the text is doubled, so 5" pipe is written "5"" pipe".
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::string CsvRow(const std::initializer_list<std::string>& fields) {
  std::string row;
  // The comma is skipped while the row is empty, which relies on a first field that is never
  // empty: here "Month" or a month number.
  for (const std::string& f : fields) row += (row.empty() ? "" : ",") + CsvField(f);
  return row + "\r\n";
}

}  // namespace

std::string YearCsv(const AccountYear& year, int fromMonth, int toMonth) {
  std::string out = CsvRow({"Month", "Number", "Date", "Payee", "Amount", "Memo", "Cleared"});
  for (const YearEntry& e : year.Entries) {
    if (e.Month < fromMonth || e.Month > toMonth) continue;
    out += CsvRow({std::to_string(e.Month), Utf8FromAnsi(e.Number()), Utf8FromAnsi(e.Date()), Utf8FromAnsi(e.Payee()),
                   AmountText(e.SignedCents()), Utf8FromAnsi(e.Memo()), e.Cancelled ? "yes" : "no"});
  }
  return out;
}
