/*
 * Turns the outcome of an import into plain text: each section is built as a string by its own
 * function from the same ImportSummary, and ImportReport joins them. Lines and entries are held in
 * the summary as indexes, which the sections look up in Bank.Lines and Year.Entries; LineText and
 * EntryText then make the table cells. The summary holds references, so the statement, the year
 * and the matching must outlive it. The marks in the year are expected to be set already, on a dry
 * run too, since the reconciliation sums the entries as they stand.
 */
#include "cli/import_report.h"

#include <cstdint>

#include "cli/amount_text.h"
#include "cli/text.h"
#include "cli/text_table.h"

namespace {

// The count comes first, and only 1 takes the singular: 0 gives "0 entries".
std::string Plural(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// A sum of cents beyond 32 bits as dollars and cents.
std::string NetText(std::int64_t cents) {
  // The sign is taken off before dividing and put back as text: -50 / 100 is 0, so a net of -50
  // cents would otherwise lose its minus.
  const std::int64_t magnitude = cents < 0 ? -cents : cents;
  // Adding 100 and dropping the first digit keeps the leading zero: 5 cents give 105, then "05".
  const std::string fraction = std::to_string(100 + magnitude % 100).substr(1);
  return (cents < 0 ? "-" : "") + std::to_string(magnitude / 100) + "." + fraction;
}

// The columns of a statement line, and of an entry.
struct LineText {
  // Check and Payee are views into the statement line, so the line must outlive this object; the
  // other texts are its own.
  explicit LineText(const StatementLine& l)
      : Number(std::to_string(l.Line)), Date(DayText(l.Date)), Amount(AmountText(l.Cents)), Check(l.CheckNumber),
        Payee(l.Payee) {}
  std::string Number, Date, Amount;
  std::string_view Check, Payee;
};

// An entry's texts as UTF-8, views into the entry where they are ASCII.
class EntryText {
 public:
  // Each view is set from Utf8View, which is handed one of the private strings to hold a
  // conversion.
  explicit EntryText(const YearEntry& e)
      : Month(std::to_string(e.Month)), Amount(AmountText(e.SignedCents())), Number(Utf8View(e.Number(), number_)),
        Date(Utf8View(e.Date(), date_)), Payee(Utf8View(e.Payee(), payee_)) {}
  // A copy's views could still point into the strings of the object it was copied from, so copying
  // is ruled out.
  EntryText(const EntryText&) = delete;
  EntryText& operator=(const EntryText&) = delete;

 private:
  // Declared ahead of the views on purpose: members are initialized in order of declaration, and
  // the views' initializers use these strings, which must exist by then.
  std::string number_, date_, payee_;  // conversions, when needed

 public:
  const std::string Month, Amount;
  const std::string_view Number, Date, Payee;
};

// A titled table of the report, with its count; no rows, no table.
std::string Section(const char* title, std::size_t count, const TextTable& table) {
  return std::string("\n") + title + " (" + std::to_string(count) + "):\n" + (table.Empty() ? "" : table.Text());
}

std::string MatchTable(const ImportSummary& s) {
  TextTable table({">Line", "Date", ">Amount", "Check", "Description", "|", ">Month", "Number", "Date", ">Amount", "Payee",
                   "Rule", "Mark"});
  // The index is needed as well as the match, because AlreadyCleared runs parallel to Matches.
  for (std::size_t i = 0; i < s.Matched.Matches.size(); ++i) {
    const Match& m = s.Matched.Matches[i];
    const LineText l(s.Bank.Lines[m.Line]);
    const EntryText e(s.Year.Entries[m.Entry]);
    // The mark comes from AlreadyCleared and not from the entry: by now the import has set the
    // entry's own mark, which no longer tells what it was before.
    table.Add({l.Number, l.Date, l.Amount, l.Check, l.Payee, "|", e.Month, e.Number, e.Date, e.Amount, e.Payee,
               m.Rule == MatchRule::CheckNumber ? "number" : "amount+date",
               s.AlreadyCleared[i] ? "already cleared" : s.DryRun ? "to tick" : "ticked"});
  }
  return Section("Matched", s.Matched.Matches.size(), table);
}

std::string UnmatchedLines(const ImportSummary& s) {
  TextTable table({">Line", "Date", ">Amount", "Check", "Description"});
  for (std::size_t i : s.Matched.UnmatchedLines) {
    const LineText l(s.Bank.Lines[i]);
    table.Add({l.Number, l.Date, l.Amount, l.Check, l.Payee});
  }
  return Section("Statement lines with no entry", s.Matched.UnmatchedLines.size(), table);
}

// Left out altogether when there are none, where the other line and entry tables still print their
// title with a count of 0.
std::string RepeatedLines(const ImportSummary& s) {
  if (s.Matched.RepeatedLines.empty()) return "";
  TextTable table({">Line", "Date", ">Amount", "Description", "FITID", ">Repeats line"});
  for (std::size_t i : s.Matched.RepeatedLines) {
    const StatementLine& line = s.Bank.Lines[i];
    const LineText l(line);
    table.Add({l.Number, l.Date, l.Amount, l.Payee, line.FitId, std::to_string(line.RepeatOf)});
  }
  return Section("Transactions the statement gives twice (matched once)", s.Matched.RepeatedLines.size(), table);
}

std::string UnmatchedEntries(const ImportSummary& s) {
  TextTable table({">Month", "Number", "Date", ">Amount", "Payee"});
  for (std::size_t i : s.Matched.UnmatchedEntries) {
    const EntryText e(s.Year.Entries[i]);
    table.Add({e.Month, e.Number, e.Date, e.Amount, e.Payee});
  }
  return Section("Entries the statement does not show", s.Matched.UnmatchedEntries.size(), table);
}

std::string Additions(const ImportSummary& s) {
  std::string text;
  if (!s.Added.empty()) {
    TextTable table({">Line", ">Month", "Number", "Date", ">Amount", "Payee"});
    // Line is an index into the statement's lines; the number shown is that line's own Line, as in
    // the other tables. The addition's texts are in the ANSI code page and are converted for
    // output.
    for (const Addition& a : s.Added)
      table.Add({std::to_string(s.Bank.Lines[a.Line].Line), std::to_string(a.Month), Utf8FromAnsi(a.Number),
                 Utf8FromAnsi(a.Date), AmountText(a.SignedCents), Utf8FromAnsi(a.Payee)});
    text += Section(s.DryRun ? "Entries to add, ticked" : "Entries added, ticked", s.Added.size(), table);
  }
  if (!s.NotAdded.empty()) {
    TextTable table({">Line", "Why"});
    for (const auto& [line, why] : s.NotAdded) table.Add({std::to_string(s.Bank.Lines[line].Line), why});
    text += Section("Lines not added", s.NotAdded.size(), table);
  }
  return text;
}

// The text starts with one line end and ends with one in every case; ChangesLine cuts off exactly
// these two characters.
std::string Changes(const ImportSummary& s) {
  std::size_t ticked = 0;
  // Only matches that lacked the mark before the import count as ticked: of 8 matches with 2
  // already cleared, 6 are ticked.
  for (bool cleared : s.AlreadyCleared) ticked += cleared ? 0 : 1;
  std::string months;
  for (int m : s.ChangedMonths) months += (months.empty() ? "" : ", ") + std::to_string(m);
  if (ticked == 0 && s.Added.empty()) return "\nNothing to tick; no file was changed.\n";
  std::string done;
  if (ticked > 0) done = (s.DryRun ? "Would tick " : "Ticked ") + Plural(ticked, "entry", "entries");
  // The verb takes a capital only when nothing was ticked, as it then opens the sentence: "Added 1
  // entry", but "Ticked 6 entries and added 1 entry".
  if (!s.Added.empty())
    done += (done.empty() ? (s.DryRun ? "Would add " : "Added ") : (s.DryRun ? " and add " : " and added ")) +
            Plural(s.Added.size(), "entry", "entries");
  return "\n" + done + (s.ChangedMonths.size() == 1 ? " in month " : " in months ") + months +
         (s.DryRun ? " (dry run: no file was changed).\n" : ".\n");
}

// Without an ending balance there are no figures to compare, so only the outstanding sums and the
// balance are shown, with a hint at the option that supplies one.
std::string Reconciliation(const ImportSummary& s) {
  const ImportReconciliation r = ReconciliationOf(s);
  std::string text = std::string("\nReconciliation") + (s.DryRun ? " (as it would be after the import)" : "") + ":\n";
  TextTable table({"", ">"});
  if (!r.Figures) {
    table.Add({"Outstanding checks", AmountText(r.Totals.Checks)});
    table.Add({"Outstanding deposits", AmountText(r.Totals.Deposits)});
    table.Add({"Your balance is", AmountText(r.Balance)});
    return text + table.Text() + "  The statement gives no ending balance (--ending-balance gives one).\n";
  }
  const ReconcileFigures& f = *r.Figures;
  table.Add({"Ending balance (" + s.EndingSource + ")", AmountText(f.EndingBalance)});
  table.Add({"- Outstanding checks", AmountText(f.OutstandingChecks)});
  table.Add({"Subtotal", AmountText(f.Subtotal)});
  table.Add({"+ Outstanding deposits", AmountText(f.OutstandingDeposits)});
  table.Add({"Your balance should be", AmountText(f.ShouldBe)});
  table.Add({"Your balance is", AmountText(f.Balance)});
  table.Add({"Difference", AmountText(f.Difference)});
  return text + table.Text();
}

}  // namespace

std::string StatementHeading(const Statement& s) {
  std::string text = "Statement " + s.Shown + (s.Account.empty() ? "" : " of " + s.Account) + ": " +
                     Plural(s.Lines.size(), "transaction", "transactions");
  if (!s.Lines.empty()) {
    // Both days start from the first line and are widened over all of them, so the lines need not
    // be in date order.
    Day first = s.Lines.front().Date, last = first;
    std::int64_t net = 0;  // of up to kStatementTransactionLimit lines of 32-bit cents
    for (const StatementLine& l : s.Lines) {
      if (l.Date < first) first = l.Date;
      if (l.Date > last) last = l.Date;
      net += l.Cents;
    }
    // The net, to hold against the bank's own figures: a layout that reads
    // the money's direction wrongly shows here at once.
    text += ", " + DayText(first) + " to " + DayText(last) + ", net " + NetText(net);
  }
  if (s.LedgerBalance)
    text += "; ledger balance " + AmountText(*s.LedgerBalance) + (s.LedgerDate ? " on " + DayText(*s.LedgerDate) : "");
  text += "\n";
  for (const std::string& w : s.Warnings) text += "Warning: " + w + "\n";
  return text;
}

// The sums start from the totals the year keeps in Unlisted, and each entry in Entries then adds
// itself; starting from zero would lose the unlisted part.
ImportReconciliation ReconciliationOf(const ImportSummary& s) {
  ImportReconciliation r;
  r.Totals = s.Year.Unlisted;
  for (const YearEntry& e : s.Year.Entries) e.AddTo(r.Totals);
  // The added entries come in ticked: they move the balance, not the sums.
  if (!BalanceAfter(s.Year.Balance, s.Added, r.Balance)) r.Balance = s.Year.Balance;
  // Figures stays empty without an ending balance, which is what Reconciliation tests. A balance
  // of 0 is still a balance and gives figures.
  if (s.EndingBalance) r.Figures = FiguresOf(*s.EndingBalance, r.Totals, r.Balance);
  return r;
}

// Two characters fewer than the whole, taken from the second on, drops the first and the last:
// "\nabc\n" has 5, and 3 from position 1 are "abc".
std::string ChangesLine(const ImportSummary& summary) {
  const std::string text = Changes(summary);
  return text.substr(1, text.size() - 2);
}

// RunImport may run this on another thread while the month files are written, so nothing called
// from here may change the year or the rest of the summary.
std::string ImportReport(const ImportSummary& summary) {
  return StatementHeading(summary.Bank) + MatchTable(summary) + UnmatchedLines(summary) + RepeatedLines(summary) +
         UnmatchedEntries(summary) + Additions(summary) + Changes(summary) + Reconciliation(summary);
}
