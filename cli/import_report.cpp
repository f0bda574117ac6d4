#include "cli/import_report.h"

#include "cli/amount_text.h"
#include "cli/text.h"
#include "cli/text_table.h"

namespace {

std::string Plural(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string StatementHeading(const Statement& s) {
  std::string text = "Statement " + s.Shown + ": " + Plural(s.Lines.size(), "transaction", "transactions");
  if (!s.Lines.empty()) {
    Day first = s.Lines.front().Date, last = first;
    for (const StatementLine& l : s.Lines) {
      if (l.Date < first) first = l.Date;
      if (l.Date > last) last = l.Date;
    }
    text += ", " + DayText(first) + " to " + DayText(last);
  }
  if (s.LedgerBalance)
    text += "; ledger balance " + AmountText(*s.LedgerBalance) + (s.LedgerDate ? " on " + DayText(*s.LedgerDate) : "");
  return text + "\n";
}

std::vector<std::string> LineCells(const StatementLine& l) {
  return {std::to_string(l.Line), DayText(l.Date), AmountText(l.Cents), l.CheckNumber, l.Payee};
}

std::vector<std::string> EntryCells(const YearEntry& e) {
  return {std::to_string(e.Month), Utf8FromAnsi(e.Number()), Utf8FromAnsi(e.Date()),
          AmountText(e.SignedCents()), Utf8FromAnsi(e.Payee())};
}

std::string MatchTable(const ImportSummary& s) {
  TextTable table({">Line", "Date", ">Amount", "Check", "Description", "|", ">Month", "Number", "Date", ">Amount", "Payee",
                   "Rule", "Mark"});
  for (std::size_t i = 0; i < s.Matched.Matches.size(); ++i) {
    const Match& m = s.Matched.Matches[i];
    std::vector<std::string> cells = LineCells(s.Bank.Lines[m.Line]);
    cells.push_back("|");
    for (std::string& c : EntryCells(s.Year.Entries[m.Entry])) cells.push_back(std::move(c));
    cells.push_back(m.Rule == MatchRule::CheckNumber ? "number" : "amount+date");
    cells.push_back(s.AlreadyCleared[i] ? "already cleared" : s.DryRun ? "to tick" : "ticked");
    table.Add(std::move(cells));
  }
  return "\nMatched (" + std::to_string(s.Matched.Matches.size()) + "):\n" + (table.Empty() ? "" : table.Text());
}

std::string UnmatchedLines(const ImportSummary& s) {
  TextTable table({">Line", "Date", ">Amount", "Check", "Description"});
  for (std::size_t l : s.Matched.UnmatchedLines) table.Add(LineCells(s.Bank.Lines[l]));
  return "\nStatement lines with no entry (" + std::to_string(s.Matched.UnmatchedLines.size()) + "):\n" +
         (table.Empty() ? "" : table.Text());
}

std::string UnmatchedEntries(const ImportSummary& s) {
  TextTable table({">Month", "Number", "Date", ">Amount", "Payee"});
  for (std::size_t e : s.Matched.UnmatchedEntries) table.Add(EntryCells(s.Year.Entries[e]));
  return "\nEntries the statement does not show (" + std::to_string(s.Matched.UnmatchedEntries.size()) + "):\n" +
         (table.Empty() ? "" : table.Text());
}

std::string Changes(const ImportSummary& s) {
  std::size_t ticked = 0;
  for (bool cleared : s.AlreadyCleared) ticked += cleared ? 0 : 1;
  std::string months;
  for (int m : s.ChangedMonths) months += (months.empty() ? "" : ", ") + std::to_string(m);
  if (ticked == 0) return "\nNothing to tick; no file was changed.\n";
  return std::string("\n") + (s.DryRun ? "Would tick " : "Ticked ") + Plural(ticked, "entry", "entries") +
         (s.ChangedMonths.size() == 1 ? " in month " : " in months ") + months +
         (s.DryRun ? " (dry run: no file was changed).\n" : ".\n");
}

std::string Reconciliation(const ImportSummary& s) {
  OutstandingTotals totals = s.Year.Unlisted;
  for (const YearEntry& e : s.Year.Entries) e.AddTo(totals);
  std::string text = std::string("\nReconciliation") + (s.DryRun ? " (as it would be after the import)" : "") + ":\n";
  TextTable table({"", ">"});
  if (!s.EndingBalance) {
    table.Add({"Outstanding checks", AmountText(totals.Checks)});
    table.Add({"Outstanding deposits", AmountText(totals.Deposits)});
    table.Add({"Your balance is", AmountText(s.Year.Balance)});
    return text + table.Text() + "  The statement gives no ending balance (--ending-balance gives one).\n";
  }
  const ReconcileFigures f = FiguresOf(*s.EndingBalance, totals, s.Year.Balance);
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

std::string ImportReport(const ImportSummary& summary) {
  return StatementHeading(summary.Bank) + MatchTable(summary) + UnmatchedLines(summary) + UnmatchedEntries(summary) +
         Changes(summary) + Reconciliation(summary);
}
