// A bank statement as the importers hand it on: its transactions with exact
// cents and the day as the bank wrote it, and the ledger balance when the
// file gives one.
//
// Does not: read any file (ofx_statement.h and csv_statement.h do).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/calendar.h"

struct StatementLine {
  long Line = 0;             // where it stands in the statement file
  Day Date{};
  std::int32_t Cents = 0;    // negative takes money off the account
  std::string CheckNumber;   // "" when the bank gives none
  std::string Payee;         // UTF-8
  std::string Memo;          // UTF-8
  std::string FitId;         // the bank's id of the transaction, "" when none
  long RepeatOf = 0;         // the line of the same transaction given before; 0 for none
};

struct Statement {
  std::string Shown;    // the file as the user named it
  std::string Account;  // the bank's account it is of, as the file names it; "" when it does not
  // What the reading went past, each naming its lines, for the report.
  std::vector<std::string> Warnings;
  std::vector<StatementLine> Lines;
  std::optional<std::int32_t> LedgerBalance;
  std::optional<Day> LedgerDate;
  std::optional<Day> StartDate;  // the first day it covers, when it says
  std::optional<Day> EndDate;    // the last day it covers, when it says
  // The days of the statement: its start and end dates, else its earliest
  // and latest lines; none for a statement of no line and no dates.
  std::optional<Day> FirstDay() const;
  std::optional<Day> LastDay() const;
};

// A check number as a statement gives it: "" for none, and for 0 or zeros
// alone, which banks write where a line has no check.
std::string CheckNumberText(std::string number);

// Marks each line that repeats an earlier one (the same FITID, amount and
// day: downloads put together), so that it is reported, not matched.
void MarkRepeats(Statement& statement);
