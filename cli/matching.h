// Statement lines against the entries of the account's thirteen months.
//
// The rule, in this order; each entry and each line is matched at most once:
// 1. A line with a check number takes the check of an equal number (numbers
//    of digits compared as numbers, so 0101 is 101) and an equal amount,
//    whatever the dates: a check may clear weeks after it was written, in a
//    later month. Of several such checks, the one of the nearest date.
// 2. Every other line takes an entry of an equal amount and the same kind
//    (money out a check, money in a deposit, 9999) whose date the line's
//    day follows by at most DaysAfter days or precedes by at most
//    DaysBefore days (10 and 3 by default). A line and a
//    check that both carry numbers, different ones, never match. Of all such
//    pairs the nearest dates go first; equally near ones go by payee
//    similarity, then to an entry not yet cancelled (last month's cleared
//    entry must not keep this month's outstanding), then statement order,
//    then entry order.
// A line that repeats an earlier one of the statement (RepeatOf) matches
// nothing: it is the same transaction given twice.
// Cancelled entries match like any other (the import reports them as
// already cleared), so the same statement matches the same way every time.
//
// Does not: change any entry, or read any file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "cli/account_year.h"
#include "cli/calendar.h"
#include "cli/check_number_key.h"
#include "cli/statement.h"

struct MatchOptions {
  int DaysAfter = 10;   // the line may be this many days after the entry
  int DaysBefore = 3;   // or this many days before it
  DayOrder EntryDates = DayOrder::MonthFirst;
  int Year = 0;  // the register's year, for entry dates typed without one (entry_year.h)
};

enum class MatchRule { CheckNumber, AmountAndDate };

struct Match {
  std::size_t Line = 0;   // index into the statement's lines
  std::size_t Entry = 0;  // index into the year's entries
  MatchRule Rule = MatchRule::CheckNumber;
};

struct Matching {
  std::vector<Match> Matches;              // in statement order
  std::vector<std::size_t> UnmatchedLines;  // lines with no entry
  std::vector<std::size_t> RepeatedLines;   // lines that repeat an earlier one
  // Entries neither cancelled nor matched, dated within the statement's
  // days (or with a date that cannot be read): what the bank has not shown.
  // Older ones still outstanding count in the reconciliation all the same.
  std::vector<std::size_t> UnmatchedEntries;
};

Matching MatchStatement(const Statement& statement, const std::vector<YearEntry>& entries, const MatchOptions& options);
// The same result, every entry of an amount looked at for every line of
// it: the plain reference of MatchStatement's indexes, for the tests.
Matching MatchStatementPlainly(const Statement& statement, const std::vector<YearEntry>& entries,
                               const MatchOptions& options);

// The checks a statement's lines can take by number, whatever their dates:
// of a line's amount and the key of its number (CheckNumberOf, so that a
// number its description gives counts before it is added).
class NumberedChecks {
 public:
  explicit NumberedChecks(const Statement& statement);
  bool Empty() const { return keys_.empty(); }
  bool Holds(const YearEntry& entry) const;

 private:
  std::unordered_set<std::uint64_t> keys_;  // AmountAndNumberKey
};

// Whether the lines' check numbers are the ones the matching will see
// (their descriptions' numbers aside): an OFX file's are libofx's, which
// come while the year is read.
enum class LineNumbers { Final, MayChange };

// The entries that can figure in MatchStatement's result for the statement:
// those of an amount one of its lines holds, dated where a line can reach
// them or taken by number (a check of a line's amount and number, its
// description's number included; with numbers that may change, any entry
// of a line's amount), and those not cancelled that are dated within its
// days. A date typed without a year (the register's year is known only
// once the whole year is read) or one that cannot be read counts as within
// any days. Matching only the entries it takes gives the matches and
// unmatched entries of the year.
EntryFilter EntriesThatCanMatch(const Statement& statement, const MatchOptions& options, LineNumbers numbers);

