// The year (or some of its months) as a plain-text accounting journal, as
// ledger and hledger read it: first the opening balance (the account's
// balance before the exported months, which puts the journal's end at the
// account's balance), then one transaction per entry in month and file
// order, dated as typed (YYYY-MM-DD), cleared entries marked "*", the check
// number as the code, the payee as the description, the memo as a comment.
// A check goes from the account to "Expenses:Checks", a deposit from
// "Income:Deposits" to the account.
//
// An entry whose date cannot be read keeps the day of the transaction
// before it and says its typed date in a comment. A ';' in a payee (which
// would start a comment) is written ','; a payee the journal would take for
// a mark or a code (a leading '*', '!' or '(') is written after "- ". A lone
// LF, which a month file keeps inside a payee or memo, would end the
// journal's line: in a payee it is written as a blank, in a memo it starts
// a second comment line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "cli/account_year.h"
#include "cli/calendar.h"

struct JournalOptions {
  int FromMonth = 0;
  int ToMonth = 12;
  DayOrder EntryDates = DayOrder::MonthFirst;
  int Year = 0;  // the register's year, for dates typed without one (entry_year.h)
  std::string Account = "Assets:Checking";
};

// The journal written as the months are read, in two passes over them:
// Count every entry of the first exported month and the months after it
// (the opening balance and its date come from them), then Start, then each
// exported entry's Transaction, in order.
class JournalWriter {
 public:
  // year gives the account's name, holder and balance; its entries are not
  // looked at.
  JournalWriter(const AccountYear& year, const JournalOptions& options) : year_(year), options_(options) {}
  void Count(const YearEntry& e);
  // The heading and the opening balance.
  std::string Start();
  std::string Transaction(const YearEntry& e);

 private:
  bool Exported(const YearEntry& e) const { return e.Month >= options_.FromMonth && e.Month <= options_.ToMonth; }
  const AccountYear& year_;
  const JournalOptions& options_;
  std::int64_t after_ = 0;     // the signed cents of the counted entries
  std::optional<Day> first_;  // the earliest date of an exported entry
  Day last_{};                // the date of the transaction before
};
