/*
 * Turns a prepared import into preview rows and texts, then turns the user's ticks into changed
 * files. PreviewRows gives each row its kind and an index into the matches, lines or entries of
 * the ImportWork; ChoiceOf maps ticked rows back to those indexes, and CommitImportChoice looks
 * them up again. The same ImportWork must therefore serve from preview to commit, with its lists
 * unchanged. Preview and commit both write the entries' Cancelled marks, and CancelledAsRead is
 * the value the commit starts from.
 */
#include "statement/import_preview.h"

#include "cli/amount_text.h"
#include "cli/cancel_marks.h"
#include "cli/import_report.h"
#include "cli/statement_additions.h"
#include "cli/text.h"
#include "data/interrupted_work.h"
#include "data/open_account_state.h"
#include "platform/file_set.h"

namespace {

// The statement line's cells, then the entry's (month, number, date, amount, payee).
std::vector<std::string> LineCells(const char* what, const StatementLine& line) {
  // These six cells must stay in step with the first six of PreviewHeadings, the status standing
  // under the blank one. Statement text is converted from UTF-8 here; entry text is added as it
  // stands.
  return {what, std::to_string(line.Line), DayText(line.Date), AmountText(line.Cents), AnsiFromUtf8(line.CheckNumber),
          AnsiFromUtf8(line.Payee)};
}

void AddEntryCells(std::vector<std::string>& cells, const YearEntry& e) {
  for (const std::string& text : {std::to_string(e.Month), std::string(e.Number()), std::string(e.Date()),
                                  AmountText(e.SignedCents()), std::string(e.Payee())})
    cells.push_back(text);
}

PreviewRow MatchRow(const ImportWork& work, std::size_t i) {
  const Match& m = work.Matched.Matches[i];
  const YearEntry& e = work.Year.Entries[m.Entry];
  PreviewRow row;
  // An entry already marked has nothing left to tick, so it gets no box (-1) and a kind that
  // ChoiceOf passes over.
  row.What = e.CancelledAsRead ? PreviewRow::Cleared : PreviewRow::Match;
  row.Index = i;
  row.Tick = e.CancelledAsRead ? -1 : 1;
  row.Cells = LineCells(e.CancelledAsRead ? "Cleared" : "Tick", work.Bank.Lines[m.Line]);
  AddEntryCells(row.Cells, e);
  row.Cells.push_back(m.Rule == MatchRule::CheckNumber ? "number" : "amount+date");
  return row;
}

// A line with no entry: offered for adding, the entry it would become
// shown beside it, or with why it cannot be.
PreviewRow LineRow(const ImportWork& work, std::size_t line) {
  PreviewRow row;
  row.Index = line;
  // An empty refusal means the line can be added; AdditionOf is called only after that test.
  const std::string why = AdditionRefusal(work.Bank.Lines[line], work.Match.Year);
  if (why.empty()) {
    const Addition a = AdditionOf(work.Bank, line, work.Match);
    row.What = PreviewRow::Addable;
    row.Tick = 0;
    row.Cells = LineCells("Add", work.Bank.Lines[line]);
    for (const std::string& text : {std::to_string(a.Month), a.Number, a.Date, AmountText(a.SignedCents), a.Payee})
      row.Cells.push_back(text);
    row.Cells.push_back("no entry");
    return row;
  }
  row.What = PreviewRow::NotAddable;
  row.Cells = LineCells("No entry", work.Bank.Lines[line]);
  // Pads the six line cells with five blanks where an entry's cells would stand, so that the
  // reason lands in the twelfth column, "Rule".
  row.Cells.resize(11);
  row.Cells.push_back(why);
  return row;
}

// Everything the statement shows or leaves out, without the marks set.
ImportSummary SummaryOf(const ImportWork& work, const std::vector<bool>& cleared) {
  // cleared must follow the order of the matches, one value each, holding the marks as they were
  // before being set for the sums.
  return ImportSummary{work.Bank, work.Year, work.Matched, cleared, {}, true, work.Bank.LedgerBalance, "", {}, {}};
}

}  // namespace

std::vector<std::string> PreviewHeadings() {
  return {"", "Line", "Date", "Amount", "Check", "Description", "Month", "Number", "Entry date", "Entry amount", "Payee",
          "Rule"};
}

std::vector<PreviewRow> PreviewRows(const ImportWork& work) {
  std::vector<PreviewRow> rows;
  for (std::size_t i = 0; i < work.Matched.Matches.size(); ++i) rows.push_back(MatchRow(work, i));
  for (std::size_t line : work.Matched.UnmatchedLines) rows.push_back(LineRow(work, line));
  for (std::size_t line : work.Matched.RepeatedLines) {
    PreviewRow row;
    row.What = PreviewRow::Repeated;
    row.Index = line;
    row.Cells = LineCells("Repeat", work.Bank.Lines[line]);
    row.Cells.resize(11);
    row.Cells.push_back("repeats line " + std::to_string(work.Bank.Lines[line].RepeatOf));
    rows.push_back(std::move(row));
  }
  for (std::size_t entry : work.Matched.UnmatchedEntries) {
    PreviewRow row;
    row.What = PreviewRow::NotShown;
    row.Index = entry;
    // Five blanks after the status keep the entry's cells under "Month" to "Payee".
    row.Cells = {"Not shown", "", "", "", "", ""};
    AddEntryCells(row.Cells, work.Year.Entries[entry]);
    row.Cells.push_back("not on the statement");
    rows.push_back(std::move(row));
  }
  return rows;
}

// The report's heading, the file by its name alone, in two lines: the
// statement, then its days and balance.
std::string PreviewHeading(const ImportWork& work) {
  std::string heading = StatementHeading(work.Bank);
  heading.resize(heading.find('\n'));
  const std::string& shown = work.Bank.Shown;
  // The path is cut to its file name only if it stands exactly at position 10. Without a slash,
  // find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole name.
  if (heading.compare(10, shown.size(), shown) == 0)
    heading.replace(10, shown.size(), shown.substr(shown.find_last_of('/') + 1));
  const std::size_t days = heading.find("transactions, ");
  // "transactions," is 13 characters long, so days + 13 is the space after the comma; it becomes
  // the line break.
  if (days != std::string::npos) heading.replace(days + 13, 1, "\n");
  return AnsiFromUtf8(heading);
}

std::string PreviewReconciliation(ImportWork& work) {
  AccountYear& year = work.Year;
  std::vector<bool> cleared, before;
  for (const YearEntry& e : year.Entries) before.push_back(e.Cancelled);
  for (const Match& m : work.Matched.Matches) {
    // The old mark is noted before it is overwritten, since the sums need both.
    cleared.push_back(year.Entries[m.Entry].Cancelled);
    year.Entries[m.Entry].Cancelled = true;
  }
  const ImportReconciliation r = ReconciliationOf(SummaryOf(work, cleared));
  // Puts the marks back by position, so nothing between may add, remove or reorder entries.
  for (std::size_t i = 0; i < before.size(); ++i) year.Entries[i].Cancelled = before[i];
  if (!r.Figures)
    return "Outstanding checks " + AmountText(r.Totals.Checks) + ", outstanding deposits " +
           AmountText(r.Totals.Deposits) + ";\nyour balance is " + AmountText(r.Balance) +
           ".\nThe statement gives no ending balance.";
  const ReconcileFigures& f = *r.Figures;
  return "Ending balance " + AmountText(f.EndingBalance) + ",\noutstanding checks " + AmountText(f.OutstandingChecks) +
         ", outstanding deposits " + AmountText(f.OutstandingDeposits) + ":\nyour balance should be " +
         AmountText(f.ShouldBe) + "; your balance is " + AmountText(f.Balance) + ".\nThe difference is " +
         AmountText(f.Difference) + ".";
}

ImportChoice ChoiceOf(const std::vector<PreviewRow>& rows, const std::vector<bool>& ticked) {
  ImportChoice choice;
  // Rows and ticks pair by position, and surplus on either side is ignored. Rows Match 0, Match 1,
  // Addable 7 with ticks yes, no, yes give Matches {0} and Lines {7}.
  for (std::size_t i = 0; i < rows.size() && i < ticked.size(); ++i) {
    if (!ticked[i]) continue;
    if (rows[i].What == PreviewRow::Match) choice.Matches.push_back(rows[i].Index);
    if (rows[i].What == PreviewRow::Addable) choice.Lines.push_back(rows[i].Index);
  }
  return choice;
}

ImportOutcome CommitImportChoice(ImportWork& work, const ImportChoice& choice, std::string& summary,
                                 Problem& problem) {
  AccountYear& year = work.Year;
  for (YearEntry& e : year.Entries) e.Cancelled = e.CancelledAsRead;
  std::vector<Addition> additions;
  // Planned before any mark is set, so a refused line ends the import with the marks as read.
  if (!PlanAdditions(work.Bank, work.Matched, choice.Lines, work.Match, year, additions, problem))
    return ImportOutcome::Refused;
  std::vector<bool> cleared;
  std::vector<std::size_t> entries;
  for (std::size_t i : choice.Matches) {
    entries.push_back(work.Matched.Matches[i].Entry);
    // Must be read before SetCancelledMarks below changes the marks.
    cleared.push_back(year.Entries[entries.back()].Cancelled);
  }
  const std::vector<int> months = ChangedMonths(SetCancelledMarks(year, entries), additions);
  ImportSummary s{work.Bank, year, work.Matched, cleared, months, false, {}, "", additions, {}};
  // Filled before the early return, because the caller shows it for NothingToChange too.
  summary = AnsiFromUtf8(ChangesLine(s));
  if (months.empty()) return ImportOutcome::NothingToChange;
  if (!CheckOwnMonthFiles(year, problem)) return ImportOutcome::Refused;
  FileSet files("Import", AccountPath);
  if (!StageImport(year, months, additions, files, problem)) return ImportOutcome::Refused;
  if (!CommitOrReportRecorded(files, AccountPath)) {
    // The commit call takes no Problem, so the text is made here; the earlier steps are handed
    // problem to fill.
    problem = {year.Shown, 0, "the account's files could not be replaced; they are as they were"};
    return ImportOutcome::Refused;
  }
  return ImportOutcome::Changed;
}
