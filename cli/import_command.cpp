// import ACCOUNT STATEMENT: reads the statement, matches it against the
// year's entries, sets the cancelled mark of the matched entries that lack
// it and adds the lines asked for (--add-missing, --add) as entries, all
// files at once or none, and prints what it did and the reconciliation.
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
#include "cli/statement_import.h"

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
    const auto generic = [](CsvRole role) { return "the column " + std::to_string(static_cast<int>(role) + 1); };
    err << "quillfen-cli import: "
        << CsvLayoutFaultText(check, options.Layout, options.ColumnName ? options.ColumnName : generic) << "\n";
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

int PrepareImport(const ImportOptions& options, const YearReader& readYear, ImportWork& work, Problem& problem,
                  std::ostream& err) {
  Statement& statement = work.Bank;
  OfxReading reading;
  const int read = ReadStatement(options, statement, work.Ofx, reading, problem, err);
  if (read != ExitDone) return read;
  EntryYearCounter named(options.Match.EntryDates);
  const LineNumbers numbers = work.Ofx ? LineNumbers::MayChange : LineNumbers::Final;
  const EntryFilter candidates = CountingNamedYears(EntriesThatCanMatch(statement, options.Match, numbers), named);
  // libofx reads the statement while the year is read: the filter and the
  // options hold what the year needs of it, so that this thread does not
  // look at the statement until the other is done. A statement libofx
  // refuses is reported before anything about the account.
  Problem statementProblem;
  std::future<bool> statementRead;
  if (work.Ofx)
    statementRead = std::async(kBeside, [&] {
      return ReadOfxThroughLibofx(options.Statement, reading, statement, statementProblem);
    });
  const bool yearRead = readYear(work.Year, problem, candidates);
  if (work.Ofx && !statementRead.get()) {
    problem = statementProblem;
    return ExitDataError;
  }
  if (!yearRead) return ExitDataError;
  AddNumbersFromDescriptions(statement);
  work.Match = WithYear(options.Match, named.Years(), statement);
  work.Matched = MatchStatement(statement, work.Year.Entries, work.Match);
  return ExitDone;
}

void AddableLines(const ImportWork& work, std::vector<std::size_t>& addable,
                  std::vector<std::pair<std::size_t, std::string>>& refused) {
  for (std::size_t i : work.Matched.UnmatchedLines) {
    std::string why = AdditionRefusal(work.Bank.Lines[i], work.Match.Year);
    if (why.empty()) addable.push_back(i);
    else refused.emplace_back(i, std::move(why));
  }
}

namespace {

// The additions the options ask for: every line with no entry that can be
// added (--add-missing, the others reported), and the lines named (--add,
// each of which must be one). False, with the problem, for a line named
// that is no line or cannot be added.
bool ChosenAdditions(const ImportOptions& options, const ImportWork& work, std::vector<Addition>& additions,
                     std::vector<std::pair<std::size_t, std::string>>& notAdded, Problem& problem) {
  std::vector<std::size_t> lines;
  if (options.AddMissing) AddableLines(work, lines, notAdded);
  for (long fileLine : options.AddLines) {
    std::size_t index = 0;
    if (!LineAt(work.Bank, fileLine, index))
      return Fail(problem, work.Bank.Shown, fileLine, "no transaction stands at this line; nothing was changed");
    lines.push_back(index);
  }
  return PlanAdditions(work.Bank, work.Matched, lines, work.Match, work.Year, additions, problem);
}

}  // namespace

int RunImport(const ImportOptions& options, std::ostream& out, std::ostream& err) {
  Problem problem;
  ImportWork work;
  AccountGuard guard;
  const AccountAccess access = options.DryRun  ? AccountAccess::Read
                               : options.NoLock ? AccountAccess::WriteWithoutLock
                                                : AccountAccess::Write;
  const YearReader readYear = [&](AccountYear& year, Problem& p, const EntryFilter& keep) {
    return ReadGuardedYear(options.Account, access, guard, year, p, keep);
  };
  const int prepared = PrepareImport(options, readYear, work, problem, err);
  if (prepared == ExitUsage) return prepared;
  if (prepared != ExitDone) return ReportProblem(problem, err);
  AccountYear& year = work.Year;
  if (!options.DryRun && !TornSetProblem(year.Shown, problem)) return ReportProblem(problem, err);
  std::vector<Addition> additions;
  std::vector<std::pair<std::size_t, std::string>> notAdded;
  if (!ChosenAdditions(options, work, additions, notAdded, problem)) return ReportProblem(problem, err);
  std::vector<bool> alreadyCleared;
  const std::vector<int> changed =
      ChangedMonths(SetCancelledMarks(year, MatchedEntries(work.Matched, year, alreadyCleared)), additions);
  ImportSummary summary{work.Bank, year,    work.Matched, alreadyCleared, changed, options.DryRun, options.EndingBalance,
                        "given",   additions, notAdded};
  if (!summary.EndingBalance && work.Bank.LedgerBalance) {
    summary.EndingBalance = work.Bank.LedgerBalance;
    summary.EndingSource = "the statement's ledger balance";
  }
  if (options.DryRun || changed.empty()) {
    out << ImportReport(summary);
    return ExitDone;
  }
  // The report is written while the files go to disk: both only read the
  // year, and the report is printed once they are in place, or dropped.
  std::future<std::string> report = std::async(kBeside, [&] { return ImportReport(summary); });
  if (!CheckOwnMonthFiles(year, problem) || !CommitMonths(year, changed, additions, problem))
    return ReportProblem(problem, err);
  for (int m : changed)
    if (year.Months[static_cast<std::size_t>(m)].LfOnly)
      err << "quillfen-cli: " << year.Months[static_cast<std::size_t>(m)].Shown
          << ": its lines ended with LF alone; written back with CR LF, as the program writes them\n";
  out << report.get();
  return ExitDone;
}
