/*
 * Builds one CSV row at a time: entry texts become UTF-8, then each field is quoted only if it
 * needs it.
 */
#include "cli/export_csv.h"

#include "cli/amount_text.h"
#include "cli/text.h"

namespace {

std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::string CsvRow(const std::initializer_list<std::string>& fields) {
  std::string row;
  // The comma depends on row having text already, so the first field must not be empty; a month
  // number never is.
  for (const std::string& f : fields) row += (row.empty() ? "" : ",") + CsvField(f);
  return row + "\r\n";
}

}  // namespace

std::string CsvHeader() { return CsvRow({"Month", "Number", "Date", "Payee", "Amount", "Memo", "Cleared"}); }

std::string CsvEntryRow(const YearEntry& e) {
  return CsvRow({std::to_string(e.Month), Utf8FromAnsi(e.Number()), Utf8FromAnsi(e.Date()), Utf8FromAnsi(e.Payee()),
                 AmountText(e.SignedCents()), Utf8FromAnsi(e.Memo()), e.Cancelled ? "yes" : "no"});
}
