// import ACCOUNT STATEMENT: reads the statement, matches it against the
// year's entries, sets the cancelled mark of the matched entries that lack
// it (all month files at once, or none), and prints what it did and the
// reconciliation.
#include <chrono>
#include <future>
#include <ostream>

#include "cli/account_guard.h"
#include "cli/cancel_marks.h"
#include "cli/commands.h"
#include "cli/csv_statement.h"
#include "cli/description_number.h"
#include "cli/entry_year.h"
#include "cli/import_report.h"
#include "cli/ofx_statement.h"
#include "cli/statement_file.h"

namespace {

// Work done on a thread of its own, or, where none can be had, when its
// result is asked for.
constexpr std::launch kBeside = std::launch::async | std::launch::deferred;

// ExitDone with the statement read, ExitDataError with the problem, or
// ExitUsage (said on err) for a CSV layout that cannot be read with. An OFX
// statement is read as far as its own text (ofx_statement.h); ofx is then
// set, and its reading through libofx is left to the caller.
int ReadStatement(const ImportOptions& options, Statement& statement, bool& ofx, OfxReading& reading,
                  Problem& problem, std::ostream& err) {
  std::string bytes;
  if (!ReadStatementFile(options.Statement, bytes, problem)) return ExitDataError;
  ofx = options.Kind == StatementKind::Ofx || (options.Kind == StatementKind::Detect && LooksLikeOfx(bytes));
  if (ofx)
    return ReadOfxText(options.Statement, bytes, options.StatementAccount, reading, statement, problem) ? ExitDone
                                                                                                        : ExitDataError;
  if (!options.StatementAccount.empty()) {
    err << "quillfen-cli import: --account chooses among the statements of an OFX file; a CSV file holds one\n";
    return ExitUsage;
  }
  if (const CsvLayoutCheck check = CheckCsvLayout(options.Layout); !check) {
    err << "quillfen-cli import: " << CsvLayoutFaultText(check, options.Layout, CsvColumnOption) << "\n";
    return ExitUsage;
  }
  return ReadCsvStatement(options.Statement, bytes, options.Layout, statement, problem) ? ExitDone : ExitDataError;
}

// The options with the register's year: the one given, else the one the
// entries' full dates name, else the statement's.
MatchOptions WithYear(MatchOptions match, const NamedYears& named, const Statement& statement) {
  if (match.Year != 0) return match;
  const std::optional<Day> last = statement.LastDay();
  const Day today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
  match.Year = RegisterYear(named, YearOf(last ? *last : today));
  return match;
}

std::vector<std::size_t> MatchedEntries(const Matching& matching, const AccountYear& year,
                                        std::vector<bool>& alreadyCleared) {
  std::vector<std::size_t> entries;
  for (const Match& m : matching.Matches) {
    entries.push_back(m.Entry);
    alreadyCleared.push_back(year.Entries[m.Entry].Cancelled);
  }
  return entries;
}

}  // namespace

int RunImport(const ImportOptions& options, std::ostream& out, std::ostream& err) {
  Problem problem;
  Statement statement;
  bool ofx = false;
  OfxReading reading;
  const int read = ReadStatement(options, statement, ofx, reading, problem, err);
  if (read == ExitUsage) return read;
  if (read != ExitDone) return ReportProblem(problem, err);
  EntryYearCounter named(options.Match.EntryDates);
  const LineNumbers numbers = ofx ? LineNumbers::MayChange : LineNumbers::Final;
  const EntryFilter candidates = CountingNamedYears(EntriesThatCanMatch(statement, options.Match, numbers), named);
  // libofx reads the statement while the year is read: the filter and the
  // options hold what the year needs of it, so that this thread does not
  // look at the statement until the other is done. A statement libofx
  // refuses is reported before anything about the account.
  Problem statementProblem;
  std::future<bool> statementRead;
  if (ofx)
    statementRead = std::async(kBeside, [&] {
      return ReadOfxThroughLibofx(options.Statement, reading, statement, statementProblem);
    });
  AccountGuard guard;
  const AccountAccess access = options.DryRun  ? AccountAccess::Read
                               : options.NoLock ? AccountAccess::WriteWithoutLock
                                                : AccountAccess::Write;
  AccountYear year;
  const bool yearRead = ReadGuardedYear(options.Account, access, guard, year, problem, candidates);
  if (ofx && !statementRead.get()) return ReportProblem(statementProblem, err);
  if (!yearRead) return ReportProblem(problem, err);
  if (!options.DryRun && !TornSetProblem(year.Shown, problem)) return ReportProblem(problem, err);
  AddNumbersFromDescriptions(statement);
  const MatchOptions match = WithYear(options.Match, named.Years(), statement);
  const Matching matching = MatchStatement(statement, year.Entries, match);
  std::vector<bool> alreadyCleared;
  const std::vector<int> changed = SetCancelledMarks(year, MatchedEntries(matching, year, alreadyCleared));
  ImportSummary summary{statement, year, matching, alreadyCleared, changed, options.DryRun, options.EndingBalance,
                        "given"};
  if (!summary.EndingBalance && statement.LedgerBalance) {
    summary.EndingBalance = statement.LedgerBalance;
    summary.EndingSource = "the statement's ledger balance";
  }
  if (options.DryRun || changed.empty()) {
    out << ImportReport(summary);
    return ExitDone;
  }
  // The report is written while the month files go to disk: both only read
  // the year, and the report is printed once they are in place, or dropped.
  std::future<std::string> report = std::async(kBeside, [&] { return ImportReport(summary); });
  if (!CheckOwnMonthFiles(year, problem) || !CommitMonths(year, changed, problem)) return ReportProblem(problem, err);
  for (int m : changed)
    if (year.Months[static_cast<std::size_t>(m)].LfOnly)
      err << "quillfen-cli: " << year.Months[static_cast<std::size_t>(m)].Shown
          << ": its lines ended with LF alone; written back with CR LF, as the program writes them\n";
  out << report.get();
  return ExitDone;
}
