// gaps ACCOUNT: the check numbers missing between the year's lowest and
// highest, and the numbers used more than once, with their months; the
// checks carried over from last year apart.
#include <ostream>

#include "cli/account_guard.h"
#include "cli/amount_text.h"
#include "cli/commands.h"
#include "cli/gaps.h"
#include "cli/text.h"
#include "cli/text_table.h"

namespace {

// A range of one number is written as that number: 103 to 103 gives "103", 103 to 104 gives
// "103-104".
std::string RangeText(const NumberRange& r) {
  return r.First == r.Last ? std::to_string(r.First) : std::to_string(r.First) + "-" + std::to_string(r.Last);
}

std::string MissingText(const CheckNumberGaps& gaps) {
  long count = 0;
  std::string list;
  for (const NumberRange& r : gaps.Missing) {
    // Counts the numbers, not the ranges, both ends included: 103-104 and 107 give "Missing (3):
    // 103-104, 107".
    count += r.Last - r.First + 1;
    list += (list.empty() ? "" : ", ") + RangeText(r);
  }
  if (count == 0) return "No check number is missing.\n";
  return "Missing (" + std::to_string(count) + "): " + list + "\n";
}

// The uses are indexes into the year's entries, so year must be the one the gaps were found in,
// with its entries unchanged since. The count in the title is of numbers, while the table has a
// row for each use.
std::string DuplicatesText(const CheckNumberGaps& gaps, const AccountYear& year) {
  if (gaps.Duplicates.empty()) return "No check number is used twice.\n";
  TextTable table({">Check", ">Month", "Number", "Date", ">Amount", "Payee"});
  for (const NumberUses& uses : gaps.Duplicates) {
    for (std::size_t i : uses.Entries) {
      const YearEntry& e = year.Entries[i];
      // Both forms of the number are shown, since 0101 and 101 count as the same one: Check is the
      // value compared, Number the text as typed.
      table.Add({std::to_string(uses.Number), std::to_string(e.Month), Utf8FromAnsi(e.Number()),
                 Utf8FromAnsi(e.Date()), AmountText(e.SignedCents()), Utf8FromAnsi(e.Payee())});
    }
  }
  return "Used more than once (" + std::to_string(gaps.Duplicates.size()) + "):\n" + table.Text();
}

// Gives an empty text when nothing was carried over, so that callers can append it without a test.
std::string CarriedText(const CheckNumberGaps& gaps, const AccountYear& year) {
  if (gaps.Carried.empty()) return "";
  TextTable table({"Number", "Date", ">Amount", "Payee"});
  for (std::size_t i : gaps.Carried) {
    const YearEntry& e = year.Entries[i];
    table.Add({Utf8FromAnsi(e.Number()), Utf8FromAnsi(e.Date()), AmountText(e.SignedCents()), Utf8FromAnsi(e.Payee())});
  }
  return "Carried over from last year, in month 0 (" + std::to_string(gaps.Carried.size()) + "):\n" +
         table.Text();
}

std::string Checks(long n) { return std::to_string(n) + (n == 1 ? " check has" : " checks have"); }

std::string GapsText(const CheckNumberGaps& gaps, const AccountYear& year) {
  // With no numbered check, Lowest and Highest are only their initial 0, so the range and the
  // lists built on it are not printed.
  if (gaps.Numbered == 0) return year.Shown + ": no check with a number.\n" + CarriedText(gaps, year);
  std::string text = year.Shown + ": " + std::to_string(gaps.Numbered) + " numbered checks, " +
                     std::to_string(gaps.Lowest) + " to " + std::to_string(gaps.Highest) + ".\n";
  text += MissingText(gaps) + DuplicatesText(gaps, year);
  if (gaps.WithoutNumber > 0) text += Checks(gaps.WithoutNumber) + " no number.\n";
  if (gaps.OtherNumbers > 0) text += Checks(gaps.OtherNumbers) + " a number that is not digits.\n";
  return text + CarriedText(gaps, year);
}

}  // namespace

int RunGaps(const GapsOptions& options, std::ostream& out, std::ostream& err) {
  Problem problem;
  AccountGuard guard;
  AccountYear year;
  // A year that cannot be read ends the command before anything goes to out; the problem is told
  // on err and its exit code returned.
  if (!ReadGuardedYear(options.Account, AccountAccess::Read, guard, year, problem)) return ReportProblem(problem, err);
  out << GapsText(FindCheckNumberGaps(year.Entries), year);
  return ExitDone;
}
