/*
 * Turns statement lines that have no entry into records for the month files, without writing them.
 * PlanAdditions takes the chosen lines in order and puts each through AdditionRefusal before
 * AdditionOf builds its record, because the month found there then indexes the monthly counts. The
 * caller gets the plan only when every line passes. LineAt finds a line's index from its place in
 * the file, and BalanceAfter gives the balance the additions lead to.
 */
#include "cli/statement_additions.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "cli/amount_text.h"
#include "cli/text.h"
#include "data/check_list.h"
#include "data/month_format.h"

namespace {

// Most cents an amount line holds: "99999.99".
constexpr std::int32_t kAmountCentsLimit = 9999999;

// A statement's text as a line of a month file: code page 1252, no control
// character (a CR would end the line), at most limit characters.
std::string FieldText(std::string_view utf8, int limit) {
  // Converted before the cut, so that the limit counts one byte a character and cannot split a
  // UTF-8 sequence.
  std::string text = AnsiFromUtf8(Trim(utf8));
  // The cast matters where char is signed: accented letters would be negative, below 0x20, and
  // blanked.
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  if (text.size() > static_cast<std::size_t>(limit)) text.resize(static_cast<std::size_t>(limit));
  // Trimmed again, as the cut or a replaced control character can leave a blank at an end: "AB CD"
  // cut to 3 is "AB ".
  return std::string(Trim(text));
}

// The month file of a day of the register's year, or of December before it.
int MonthOfDay(Day day, int registerYear) {
  const std::chrono::year_month_day date{day};
  const int year = static_cast<int>(date.year());
  const int month = static_cast<int>(static_cast<unsigned>(date.month()));
  if (year == registerYear) return month;
  // For register year 2024, 30 December 2023 gives 0 and 30 November 2023 gives -1, which
  // AdditionRefusal turns down.
  if (year == registerYear - 1 && month == 12) return 0;
  return -1;
}

// The day as the program's users type a full date: two-digit year, no
// leading zeros, in the account's order of day and month.
std::string EntryDateText(Day day, DayOrder order) {
  const std::chrono::year_month_day date{day};
  const int y = static_cast<int>(date.year()) % 100;
  const unsigned m = static_cast<unsigned>(date.month()), d = static_cast<unsigned>(date.day());
  char text[16];
  // 5 March 2024 gives "3/5/24", "5/3/24" or "24/3/5".
  switch (order) {
    case DayOrder::MonthFirst: std::snprintf(text, sizeof text, "%u/%u/%02d", m, d, y); break;
    case DayOrder::DayFirst: std::snprintf(text, sizeof text, "%u/%u/%02d", d, m, y); break;
    case DayOrder::YearFirst: std::snprintf(text, sizeof text, "%02d/%u/%u", y, m, d); break;
  }
  return text;
}

// The number of the entry: "9999" for money in; the bank's check number
// when it fits the field and is not the deposit's; else none.
std::string EntryNumber(const StatementLine& line) {
  if (line.Cents > 0) return DepositNumber;
  // Not cut to NumberLimit: a shortened check number would be a different number, so one too long
  // is dropped whole.
  const std::string number = FieldText(line.CheckNumber, 64);
  if (number.size() > static_cast<std::size_t>(NumberLimit) || number == DepositNumber) return "";
  return number;
}

std::string LineName(const Statement& statement, std::size_t index) {
  return "line " + std::to_string(statement.Lines[index].Line);
}

}  // namespace

// Expects an index within the lines and a line AdditionRefusal accepts; otherwise Month may be -1
// or the amount too large for the field.
Addition AdditionOf(const Statement& statement, std::size_t index, const MatchOptions& match) {
  const StatementLine& line = statement.Lines[index];
  Addition a;
  a.Line = index;
  a.Month = MonthOfDay(line.Date, match.Year);
  a.SignedCents = line.Cents;
  a.Number = EntryNumber(line);
  a.Date = EntryDateText(line.Date, match.EntryDates);
  a.Payee = FieldText(line.Payee, PayeeLimit);
  // The record's amount has no sign: -1205 and 1205 both give "12.05". The direction stays in
  // SignedCents and, for money in, in the number.
  const std::int32_t cents = std::abs(line.Cents);
  char amount[16];
  std::snprintf(amount, sizeof amount, "%d.%02d", cents / 100, cents % 100);
  // The order here is the order of the record's lines. An empty field still writes its line, and
  // FieldText leaves no line break inside one, so a record is always six lines with the cleared
  // mark.
  for (const std::string& field : {a.Number, a.Date, a.Payee, std::string(amount), FieldText(line.Memo, MemoLimit)})
    a.Record += field + "\r\n";
  a.Record += "1\r\n";  // the bank shows it: cleared
  return a;
}

std::string AdditionRefusal(const StatementLine& line, int registerYear) {
  if (MonthOfDay(line.Date, registerYear) < 0)
    return "dated " + DayText(line.Date) + ", outside the register's year " + std::to_string(registerYear);
  // The smallest value is tested first because its absolute value does not fit the type. 9999999
  // cents pass, 10000000 are refused.
  if (line.Cents == std::numeric_limits<std::int32_t>::min() || std::abs(line.Cents) > kAmountCentsLimit)
    return "the amount " + AmountText(line.Cents) + " is more than an entry holds (99999.99)";
  return "";
}

bool PlanAdditions(const Statement& statement, const Matching& matching, std::vector<std::size_t> lines,
                   const MatchOptions& match, const AccountYear& year, std::vector<Addition>& additions,
                   Problem& problem) {
  // Sorted so that unique, which drops only neighbours, removes every duplicate; a line chosen
  // twice is added once.
  std::sort(lines.begin(), lines.end());
  lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
  std::vector<Addition> planned;
  // Index 0 is the December before the register's year, 1 to 12 its own months.
  int added[13] = {};
  std::vector<bool> unmatched(statement.Lines.size());
  for (std::size_t i : matching.UnmatchedLines) unmatched[i] = true;
  for (std::size_t index : lines) {
    if (index >= statement.Lines.size()) return Fail(problem, statement.Shown, 0, "no such statement line");
    const long fileLine = statement.Lines[index].Line;
    if (!unmatched[index])
      return Fail(problem, statement.Shown, fileLine,
                  "this line has an entry already (or repeats another); only lines with no entry are added");
    // Must come before the month is used: a day outside the register would index the arrays with
    // -1.
    const std::string refusal = AdditionRefusal(statement.Lines[index], match.Year);
    if (!refusal.empty()) return Fail(problem, statement.Shown, fileLine, refusal + "; it cannot be added");
    planned.push_back(AdditionOf(statement, index, match));
    const int month = planned.back().Month;
    // Count does not change while planning, so this plan's own additions are counted beside it:
    // with 10 entries and two already planned, the third tests 13.
    if (year.Months[static_cast<std::size_t>(month)].Count + ++added[month] > MonthEntryLimit)
      return Fail(problem, statement.Shown, fileLine,
                  "month " + std::to_string(month) + " would hold more than " + std::to_string(MonthEntryLimit) +
                      " entries; " + LineName(statement, index) + " cannot be added");
  }
  // Handed over only here, so a refusal leaves the caller's additions as they were.
  additions = std::move(planned);
  return true;
}

// The first line with that number wins; index is left alone when none has it.
bool LineAt(const Statement& statement, long fileLine, std::size_t& index) {
  for (std::size_t i = 0; i < statement.Lines.size(); ++i)
    if (statement.Lines[i].Line == fileLine) {
      index = i;
      return true;
    }
  return false;
}

bool BalanceAfter(std::int32_t balance, const std::vector<Addition>& additions, std::int32_t& after) {
  // Summed in 64 bits, so only the final total must fit: 2147483000 plus 1000 is over 2147483647
  // and returns false, with after unchanged.
  long long sum = balance;
  for (const Addition& a : additions) sum += a.SignedCents;
  if (sum < std::numeric_limits<std::int32_t>::min() || sum > std::numeric_limits<std::int32_t>::max()) return false;
  after = static_cast<std::int32_t>(sum);
  return true;
}
