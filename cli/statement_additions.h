// The statement lines an import adds to the register as new entries: each
// into the month file of its day, worded as the program writes an entry
// (number from the check number, or "9999" for money in; payee from the
// name, memo from the memo; the amount without sign), and already ticked,
// since the bank has cleared it. The balance moves by each added amount.
//
// Does: refuse, with the reason, a line that has an entry already, one
// dated outside the register's year (December of the year before goes to
// month 0), one whose amount the month file cannot hold, and an addition
// that would fill a month past what the program loads.
// Does not: choose the lines (the user or --add-missing does), or write
// any file (cancel_marks.h commits the additions with the marks).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/account_year.h"
#include "cli/matching.h"
#include "cli/problem.h"
#include "cli/statement.h"

struct Addition {
  std::size_t Line = 0;        // index into the statement's lines
  int Month = 0;               // 0 to 12
  std::string Record;          // the entry's six lines, each with CR LF, code page 1252
  std::int32_t SignedCents = 0;  // what it does to the balance
  std::string Number, Date, Payee;  // the entry's texts (code page 1252), for the report
};

// Most entries a month may hold: more would not load into the program.
inline constexpr int MonthEntryLimit = 32767;

// Why the line cannot become an entry of the register of registerYear
// ("" when it can): dated outside the year (but December of the year
// before, month 0's), or an amount the month file cannot hold.
std::string AdditionRefusal(const StatementLine& line, int registerYear);

// The entry the line (an index into the statement's lines) becomes, for a
// line AdditionRefusal does not refuse.
Addition AdditionOf(const Statement& statement, std::size_t line, const MatchOptions& match);

// The additions of the given lines (indexes into the statement's lines, in
// any order), in statement order, with dates written in the order of
// match.EntryDates for the register's year match.Year. False, with the
// problem naming the statement's line, when one has an entry already, is
// refused, or would fill its month past MonthEntryLimit; nothing is
// planned then.
bool PlanAdditions(const Statement& statement, const Matching& matching, std::vector<std::size_t> lines,
                   const MatchOptions& match, const AccountYear& year, std::vector<Addition>& additions,
                   Problem& problem);

// The index of the statement line that stands at this line of its file;
// false when none does.
bool LineAt(const Statement& statement, long fileLine, std::size_t& index);

// The balance after the additions; false when it leaves the program's 32-bit cents.
bool BalanceAfter(std::int32_t balance, const std::vector<Addition>& additions, std::int32_t& after);
