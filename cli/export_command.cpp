// export ACCOUNT --format csv|ledger: the year or some of its months as CSV
// or as a plain-text accounting journal, on standard output or into a file.
//
// Written as it goes, in bounded memory whatever the year holds: the year
// is read once to check every file and learn its balance and named years
// (no entry kept), then its months are read again one at a time and each
// entry's lines written at once, through a buffer of kChunk bytes. Into a
// file (-o), all or nothing: the file layer writes a temporary file and
// puts it in place only once it is complete.
#include <filesystem>
#include <functional>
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

constexpr std::size_t kChunk = 64 * 1024;

// Where the export goes: standard output, or the file -o names.
class Output {
 public:
  explicit Output(std::ostream& out) : out_(&out) {}
  ~Output() {
    if (file_ != HFILE_ERROR) platform::AbandonFile(file_);
  }
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  // Creates the file that replaces path once closed; false with the problem.
  bool CreateFile(const std::string& path, Problem& problem) {
    path_ = path;
    const std::string ansi = platform::AnsiFromHostPath(path);
    if (Utf8FromAnsi(ansi) != path) return Fail(problem, path, 0, "the name holds characters the file layer cannot name");
    file_ = _lcreat(ansi.c_str(), 0);
    if (file_ == HFILE_ERROR) return FailWrite(problem, path, "cannot be created", "");
    return true;
  }
  void Write(const std::string& text) {
    pending_ += text;
    if (pending_.size() >= kChunk) Flush();
  }
  // Puts the file in place (or ends standard output's text); false with the problem.
  bool Close(Problem& problem) {
    Flush();
    if (file_ == HFILE_ERROR) return true;
    const HFILE file = file_;
    file_ = HFILE_ERROR;
    if (_lclose(file) == HFILE_ERROR || failed_)
      return FailWrite(problem, path_, "cannot be written", "; an old file stays as it was");
    return true;
  }

 private:
  void Flush() {
    if (file_ == HFILE_ERROR) {
      out_->write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
    } else if (!failed_) {
      const UINT size = static_cast<UINT>(pending_.size());
      failed_ = _lwrite(file_, pending_.data(), size) != size;
    }
    pending_.clear();
  }
  std::ostream* out_;
  HFILE file_ = HFILE_ERROR;
  std::string path_;
  std::string pending_;
  bool failed_ = false;
};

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

// The exported months' text into output, read again month by month.
bool WriteExport(const ExportOptions& options, const AccountYear& year, int namedYear, Output& output, Problem& problem) {
  const int from = options.Month.value_or(0), to = options.Month.value_or(12);
  if (options.Format == ExportFormat::Csv) {
    output.Write(CsvHeader());
    return ForEachEntryOfMonths(year, from, to, [&](const YearEntry& e) { output.Write(CsvEntryRow(e)); }, problem);
  }
  JournalOptions journal;
  journal.FromMonth = from;
  journal.ToMonth = to;
  journal.EntryDates = options.EntryDates;
  journal.Year = options.Year ? *options.Year : namedYear;
  journal.Account = options.LedgerAccount;
  JournalWriter writer(year, journal);
  if (!ForEachEntryOfMonths(year, from, 12, [&](const YearEntry& e) { writer.Count(e); }, problem)) return false;
  output.Write(writer.Start());
  return ForEachEntryOfMonths(year, from, to, [&](const YearEntry& e) { output.Write(writer.Transaction(e)); }, problem);
}

}  // namespace

int RunExport(const ExportOptions& options, std::ostream& out, std::ostream& err) {
  Problem problem;
  AccountGuard guard;
  AccountYear year;
  // Every file checked and the named years counted; no entry is kept.
  EntryYearCounter named(options.EntryDates);
  const EntryFilter none = CountingNamedYears([](const YearEntry&) { return false; }, named);
  if (!ReadGuardedYear(options.Account, AccountAccess::Read, guard, year, problem, none)) return ReportProblem(problem, err);
  year.Balance = static_cast<std::int32_t>(BalanceFromEntries(year.Balance, err));
  const int namedYear = RegisterYear(named.Years(), TodaysYear());
  Output output(out);
  if (!options.Output.empty()) {
    if (IsAccountsOwnFile(options.Output, year)) {
      err << "quillfen-cli export: " << options.Output << " is one of the account's own files\n";
      return ExitUsage;
    }
    if (!output.CreateFile(options.Output, problem)) return ReportProblem(problem, err);
  }
  if (!WriteExport(options, year, namedYear, output, problem) || !output.Close(problem)) return ReportProblem(problem, err);
  return ExitDone;
}
