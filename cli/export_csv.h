// The year (or some of its months) as CSV for spreadsheets, RFC 4180: a
// header row, then one row per entry in month and file order, CR LF line
// ends, fields quoted where they hold a quote, a comma or a line end.
// Columns: Month, Number, Date (as typed), Payee, Amount (signed: a check
// negative, a deposit positive), Memo, Cleared (yes or no). UTF-8.
#pragma once

#include <string>

#include "cli/account_year.h"

// The header row, then one row for each entry: the export writes them as it
// reads the months.
std::string CsvHeader();
std::string CsvEntryRow(const YearEntry& e);
