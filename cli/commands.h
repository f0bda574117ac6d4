// The companion command's three commands, each run on its parsed options.
// Every run returns the exit code: 0 done, 1 a file or data error (the
// message, naming the file and line, is on err), 2 a usage error.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "cli/csv_layout.h"
#include "cli/matching.h"

inline constexpr int ExitDone = 0;
inline constexpr int ExitDataError = 1;
inline constexpr int ExitUsage = 2;

enum class StatementKind { Detect, Ofx, Csv };

struct ImportOptions {
  std::string Account;    // host path of the account file
  std::string Statement;  // host path of the statement
  std::string StatementAccount;  // of an OFX file's statements, the one with this account id (or its end)
  bool DryRun = false;
  bool NoLock = false;  // write where the folder cannot be locked
  StatementKind Kind = StatementKind::Detect;
  CsvLayout Layout;
  MatchOptions Match;     // Year 0: the register's own (entry_year.h)
  std::optional<std::int32_t> EndingBalance;  // instead of the statement's ledger balance
  // How the layout's faults name a column: the command's options
  // (CsvColumnOption), or, without one, "the date column".
  std::function<std::string(CsvRole)> ColumnName;
  bool AddMissing = false;      // every line with no entry becomes one
  std::vector<long> AddLines;   // these lines (of the statement file) become entries
};
int RunImport(const ImportOptions& options, std::ostream& out, std::ostream& err);
// The option that gives a CSV layout's column ("--date-col"), for wording
// the layout's faults.
std::string CsvColumnOption(CsvRole role);

enum class ExportFormat { Csv, Ledger };

struct ExportOptions {
  std::string Account;
  ExportFormat Format = ExportFormat::Csv;
  std::optional<int> Month;   // one month, else all thirteen
  std::string Output;         // host path; "" for standard output
  DayOrder EntryDates = DayOrder::MonthFirst;
  std::optional<int> Year;    // the register's year, else its own (entry_year.h)
  std::string LedgerAccount = "Assets:Checking";
};
int RunExport(const ExportOptions& options, std::ostream& out, std::ostream& err);

struct GapsOptions {
  std::string Account;
};
int RunGaps(const GapsOptions& options, std::ostream& out, std::ostream& err);

struct CheckOptions {
  std::string Account;
};
int RunCheck(const CheckOptions& options, std::ostream& out, std::ostream& err);
// Fails with the problem when the account at AccountPath is a torn set:
// files not all written by one save.
bool TornSetProblem(const std::string& shown, Problem& problem);
// The balance the entries give when the balance record finds a torn set
// (and says so on err when it is not the account file's), else balance.
std::int64_t BalanceFromEntries(std::int64_t balance, std::ostream& err);

// Prints the problem on err as "quillfen-cli: file:line: text" and returns
// ExitDataError.
int ReportProblem(const Problem& problem, std::ostream& err);
