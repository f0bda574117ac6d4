/*
 * Turns entries into journal text in two passes. Count adds up amounts and finds the earliest
 * exported date; Start subtracts that sum from the account's balance and sets the first day;
 * Transaction then writes each entry and carries its day forward to undated ones. The writer
 * refers to the caller's year and options, so both must outlive it.
 */
#include "cli/export_journal.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>

#include "cli/entry_year.h"
#include "cli/text.h"

namespace {

std::string Dollars(std::int64_t cents) {
  const std::int64_t magnitude = cents < 0 ? -cents : cents;
  char text[32];
  // The sign is written apart because -5 / 100 is 0 and would lose it: -5 cents gives $-0.05.
  std::snprintf(text, sizeof text, "$%s%" PRId64 ".%02" PRId64, cents < 0 ? "-" : "", magnitude / 100, magnitude % 100);
  return text;
}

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
  // A parenthesis inside the number would break the code's own pair.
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
    // npos + 1 is 0, so without this case the last line would repeat forever.
    memo = end == std::string_view::npos ? std::string_view() : memo.substr(end + 1);
  }
  return out;
}

}  // namespace

void JournalWriter::Count(const YearEntry& e) {
  if (e.Month < options_.FromMonth) return;
  // Months after ToMonth count too: with a balance of $500.00, -$20.00 in the exported month and
  // $100.00 later, the opening balance is $420.00.
  after_ += e.SignedCents();
  Day day{};
  if (Exported(e) && ReadYearEntryDate(e, options_.EntryDates, options_.Year, day) && (!first_ || day < *first_))
    first_ = day;
}

// The heading, then the balance before the first exported month: the
// account's balance less every entry of that month and of the months after
// it.
std::string JournalWriter::Start() {
  const std::string heading =
      "; Quillfen account " + year_.Shown + (year_.Holder.empty() ? "" : " (" + year_.Holder + ")") +
      (options_.FromMonth == options_.ToMonth
           ? ", month " + std::to_string(options_.FromMonth)
           : ", months " + std::to_string(options_.FromMonth) + " to " + std::to_string(options_.ToMonth)) +
      "\n; Cleared entries are marked *.\n\n";
  const Day day = first_ ? *first_ : Day(std::chrono::year{options_.Year} / 1 / 1);
  // An unreadable date on the first transaction falls back on this day.
  last_ = day;
  return heading + DayText(day) + " * Opening balance\n" + Posting(options_.Account, Dollars(year_.Balance - after_)) +
         Posting("Equity:Opening Balances") + "\n";
}

std::string JournalWriter::Transaction(const YearEntry& e) {
  Day day{};
  const bool dated = ReadYearEntryDate(e, options_.EntryDates, options_.Year, day);
  if (dated) last_ = day;
  std::string out = DayText(last_) + (e.Cancelled ? " * " : " ") + Code(e) + Description(Utf8FromAnsi(Trim(e.Payee())));
  while (!out.empty() && out.back() == ' ') out.pop_back();
  out += "\n";
  out += Comment(Utf8FromAnsi(Trim(e.Memo())));
  if (!dated) out += "    ; date as entered: " + Utf8FromAnsi(e.Date()) + "\n";
  out += Posting(options_.Account, Dollars(e.SignedCents()));
  // Without an amount, this posting takes whatever balances the one above, so its sign needs no
  // care.
  out += Posting(e.Deposit ? "Income:Deposits" : "Expenses:Checks");
  return out + "\n";
}
