/*
 * Writes a range of months as journal text in two passes over the year's entries. The constructor
 * reads the date of each exported entry and finds the earliest; Text then writes the heading, the
 * opening balance and the transactions with the dates already read. Both passes choose entries by
 * the same test, which keeps dates and entries in step. The opening balance has to be written
 * before the transactions, as it sets the day an entry with an unreadable date falls back on.
 */
#include "cli/export_journal.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <optional>
#include <vector>

#include "cli/entry_year.h"
#include "cli/text.h"

namespace {

std::string Dollars(std::int64_t cents) {
  // The sign is split off first, since division and remainder would each carry it: -1234 gives
  // "$-12.34" and -5 gives "$-0.05".
  const std::int64_t magnitude = cents < 0 ? -cents : cents;
  char text[32];
  std::snprintf(text, sizeof text, "$%s%" PRId64 ".%02" PRId64, cents < 0 ? "-" : "", magnitude / 100, magnitude % 100);
  return text;
}

// Without an amount the line is the account alone, and the journal's reader fills in what balances
// the transaction.
std::string Posting(const std::string& account, const std::string& amount = "") {
  std::string line = "    " + account;
  if (!amount.empty()) line += std::string(line.size() < 44 ? 44 - line.size() : 2, ' ') + amount;
  return line + "\n";
}

std::string Description(const std::string& payee) {
  std::string text;
  for (char c : payee) text += c == ';' ? ',' : c == '\n' ? ' ' : c;
  if (!text.empty() && (text[0] == '*' || text[0] == '!' || text[0] == '(')) text = "- " + text;
  return text;
}

std::string Code(const YearEntry& e) {
  const std::string number(Trim(e.Number()));
  // A parenthesis in the number would break the "(code)" form, so such a number is left out, as
  // are a deposit's and an empty one.
  if (e.Deposit || number.empty() || number.find_first_of("()") != std::string::npos) return "";
  return "(" + Utf8FromAnsi(number) + ") ";
}

// A memo as comment lines, one for each of its lines.
std::string Comment(std::string_view memo) {
  std::string out;
  while (!memo.empty()) {
    const std::size_t end = memo.find('\n');
    const std::string_view line = Trim(memo.substr(0, end));
    if (!line.empty()) out += "    ; " + std::string(line) + "\n";
    // Steps past the LF, or ends the loop after the last line; a blank line is dropped, so "a", an
    // empty line and "b" give two comments.
    memo = end == std::string_view::npos ? std::string_view() : memo.substr(end + 1);
  }
  return out;
}

// Holds references to the year and the options, so both must outlive it.
class JournalWriter {
 public:
  JournalWriter(const AccountYear& year, const JournalOptions& options) : year_(year), options_(options) {
    for (const YearEntry& e : year.Entries) {
      if (!Exported(e)) continue;
      Day day{};
      const bool read = ReadYearEntryDate(e, options.EntryDates, options.Year, day);
      days_.push_back(read ? std::optional<Day>(day) : std::nullopt);
      if (read && (!first_ || day < *first_)) first_ = day;
    }
  }

  std::string Text() {
    std::string out = Heading();
    out += Opening();
    std::size_t n = 0;
    for (const YearEntry& e : year_.Entries)
      if (Exported(e)) out += Transaction(e, days_[n++]);
    return out;
  }

 private:
  bool Exported(const YearEntry& e) const { return e.Month >= options_.FromMonth && e.Month <= options_.ToMonth; }

  std::string Heading() const {
    return "; Quillfen account " + year_.Shown + (year_.Holder.empty() ? "" : " (" + year_.Holder + ")") +
           (options_.FromMonth == options_.ToMonth
                ? ", month " + std::to_string(options_.FromMonth)
                : ", months " + std::to_string(options_.FromMonth) + " to " + std::to_string(options_.ToMonth)) +
           "\n; Cleared entries are marked *.\n\n";
  }

  // The balance before the first exported month: the account's balance less
  // every entry of that month and of the months after it.
  std::string Opening() {
    // The year's balance includes the months after the range too, so ToMonth plays no part here.
    // With a balance of 10000, a check of 2500 and a deposit of 4000 from FromMonth on, the
    // opening is 10000 + 2500 - 4000 = 8500.
    std::int64_t cents = year_.Balance;
    for (const YearEntry& e : year_.Entries)
      if (e.Month >= options_.FromMonth) cents -= e.SignedCents();
    const Day day = first_ ? *first_ : Day(std::chrono::year{options_.Year} / 1 / 1);
    last_ = day;
    return DayText(day) + " * Opening balance\n" + Posting(options_.Account, Dollars(cents)) +
           Posting("Equity:Opening Balances") + "\n";
  }

  std::string Transaction(const YearEntry& e, const std::optional<Day>& day) {
    if (day) last_ = *day;
    std::string out = DayText(last_) + (e.Cancelled ? " * " : " ") + Code(e) +
                      Description(Utf8FromAnsi(Trim(e.Payee())));
    while (!out.empty() && out.back() == ' ') out.pop_back();
    out += "\n";
    out += Comment(Utf8FromAnsi(Trim(e.Memo())));
    if (!day) out += "    ; date as entered: " + Utf8FromAnsi(e.Date()) + "\n";
    out += Posting(options_.Account, Dollars(e.SignedCents()));
    out += Posting(e.Deposit ? "Income:Deposits" : "Expenses:Checks");
    return out + "\n";
  }

  const AccountYear& year_;
  const JournalOptions& options_;
  // One element per exported entry, not per entry of the year; empty where the date could not be
  // read.
  std::vector<std::optional<Day>> days_;
  std::optional<Day> first_;
  Day last_{};
};

}  // namespace

std::string YearJournal(const AccountYear& year, const JournalOptions& options) {
  return JournalWriter(year, options).Text();
}
