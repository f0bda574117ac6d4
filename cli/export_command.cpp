// export ACCOUNT --format csv|ledger: the year or one month as CSV or as a
// plain-text accounting journal, on standard output or into a file.
#include <filesystem>
#include <ostream>

#include "cli/account_guard.h"
#include "cli/commands.h"
#include "cli/entry_year.h"
#include "cli/export_csv.h"
#include "cli/export_journal.h"
#include "cli/text.h"
#include "platform/files.h"
#include "platform/host_path.h"

namespace {

// The output file through the file layer: it replaces an old one only
// once it is written completely.
bool WriteOutput(const std::string& path, const std::string& text, Problem& problem) {
  const std::string ansi = platform::AnsiFromHostPath(path);
  if (Utf8FromAnsi(ansi) != path) return Fail(problem, path, 0, "the name holds characters the file layer cannot name");
  const HFILE file = _lcreat(ansi.c_str(), 0);
  if (file == HFILE_ERROR) return Fail(problem, path, 0, "cannot be created");
  const UINT size = static_cast<UINT>(text.size());
  const bool written = _lwrite(file, text.data(), size) == size;
  if (_lclose(file) == HFILE_ERROR || !written) return Fail(problem, path, 0, "cannot be written; an old file stays as it was");
  return true;
}

// True when path (found without regard to case, as the file layer finds
// it) is the account file or one of its month files.
bool IsAccountsOwnFile(const std::string& output, const AccountYear& year) {
  char resolved[PathBufferSize];
  const std::string path = platform::ResolvePath(platform::AnsiFromHostPath(output).c_str(), resolved, sizeof resolved);
  std::error_code ec;
  if (std::filesystem::equivalent(path, year.Shown, ec)) return true;
  for (const MonthFileText& month : year.Months)
    if (std::filesystem::equivalent(path, month.Shown, ec)) return true;
  return false;
}

}  // namespace

int RunExport(const ExportOptions& options, std::ostream& out, std::ostream& err) {
  Problem problem;
  AccountGuard guard;
  AccountYear year;
  if (!ReadGuardedYear(options.Account, AccountAccess::Read, guard, year, problem)) return ReportProblem(problem, err);
  year.Balance = static_cast<std::int32_t>(BalanceFromEntries(year.Balance, err));
  const int from = options.Month.value_or(0), to = options.Month.value_or(12);
  std::string text;
  if (options.Format == ExportFormat::Csv) {
    text = YearCsv(year, from, to);
  } else {
    JournalOptions journal;
    journal.FromMonth = from;
    journal.ToMonth = to;
    journal.EntryDates = options.EntryDates;
    journal.Year = options.Year ? *options.Year : YearOfEntries(year.Entries, options.EntryDates);
    journal.Account = options.LedgerAccount;
    text = YearJournal(year, journal);
  }
  if (options.Output.empty()) {
    out << text;
    return ExitDone;
  }
  if (IsAccountsOwnFile(options.Output, year)) {
    err << "quillfen-cli export: " << options.Output << " is one of the account's own files\n";
    return ExitUsage;
  }
  return WriteOutput(options.Output, text, problem) ? ExitDone : ReportProblem(problem, err);
}
