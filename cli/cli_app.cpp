#include "cli/cli_app.h"

#include <CLI/CLI.hpp>

#include <ostream>

#include "cli/amount_text.h"
#include "cli/commands.h"

namespace {

const std::map<std::string, DayOrder> kDayOrders = {
    {"mdy", DayOrder::MonthFirst}, {"dmy", DayOrder::DayFirst}, {"ymd", DayOrder::YearFirst}};

constexpr const char kFooter[] =
    "Exit codes: 0 done, 1 a file or data error (the message names the file and line), 2 a usage error.\n"
    "Writing commands refuse to run while Quillfen, or another quillfen-cli that writes, is running for this user.";

constexpr const char kImportFooter[] =
    "Matching: a statement line with a check number takes the check of that number and amount, whatever "
    "the dates; every other line takes an entry of equal amount and kind (money out a check, money in a "
    "deposit) whose date is at most --days-after days before the line's day or at most --days-before days "
    "after it, the nearest date first, then the most similar payee, then an entry not yet cancelled. A line without a "
    "check number takes the one its description gives (CHECK 101, CHK 101, CHQ 101, #101). Each entry matches at most "
    "once. Entry dates typed without a year are the register's year (month 0's the year before). Matched entries get the "
    "cancelled mark in whichever month file they are, all files at once or none.\n"
    "CSV presets: us-signed (comma, %m/%d/%Y, Date,Check Number,Description,Amount) and eu-split "
    "(semicolon, %d.%m.%Y, decimal comma, Date;Description;Check Number;Debit;Credit).";

// The options of import that shape a CSV layout, read once parsing is done.
struct CsvOptions {
  std::string Preset = "us-signed";
  std::string Delimiter;
  bool DecimalComma = false;
  std::string DateFormat;
  bool NoHeader = false;
  int SkipRows = 0;
  // Columns from 1, 0 for none (payee, number, memo); -1 where not given.
  int Date = -1, Amount = -1, Debit = -1, Credit = -1, Payee = -1, Number = -1, Memo = -1;
};

void AddCsvOptions(CLI::App* import, CsvOptions& csv) {
  const std::string group = "CSV statements";
  import->add_option("--preset", csv.Preset, "Column layout to start from")
      ->check(CLI::IsMember(CsvPresetNames()))->capture_default_str()->group(group);
  import->add_option("--delimiter", csv.Delimiter, "Field delimiter: one character, or 'tab'")->group(group);
  import->add_flag("--decimal-comma", csv.DecimalComma, "Amounts use a decimal comma (1.234,56)")->group(group);
  import->add_option("--date-format", csv.DateFormat, "Date format of %d, %m, %Y or %y and literal characters")
      ->group(group);
  import->add_flag("--no-header", csv.NoHeader, "The first row is a transaction, not column names")->group(group);
  import->add_option("--skip-rows", csv.SkipRows,
                     "Lines before the rows to leave unread (a preamble; a header after other lines is found by its "
                     "date column's name without it)")
      ->check(CLI::Range(0, 1000))->group(group);
  const struct {
    const char* name;
    const char* holds;
    int* into;
    int least;
  } columns[] = {{"--date-col", "date", &csv.Date, 1},
                 {"--amount-col", "signed amount (money out negative)", &csv.Amount, 1},
                 {"--debit-col", "money out", &csv.Debit, 1},
                 {"--credit-col", "money in", &csv.Credit, 1},
                 {"--payee-col", "payee or description (0: none)", &csv.Payee, 0},
                 {"--number-col", "check number (0: none)", &csv.Number, 0},
                 {"--memo-col", "memo (0: none)", &csv.Memo, 0}};
  for (const auto& c : columns)
    import->add_option(c.name, *c.into, std::string("Column (from 1) of the ") + c.holds)
        ->check(CLI::Range(c.least, 1000))->group(group);
}

// The preset, then what the command line changed of it.
bool BuildLayout(const CsvOptions& csv, CsvLayout& layout, std::string& why) {
  CsvPreset(csv.Preset, layout);
  if (!csv.Delimiter.empty()) {
    if (csv.Delimiter != "tab" && csv.Delimiter.size() != 1) {
      why = "--delimiter takes one character or 'tab'";
      return false;
    }
    layout.Delimiter = csv.Delimiter == "tab" ? '\t' : csv.Delimiter[0];
  }
  if (csv.DecimalComma) layout.Decimal = ',';
  if (!csv.DateFormat.empty()) layout.DateFormat = csv.DateFormat;
  if (csv.NoHeader) layout.Header = false;
  layout.SkipRows = csv.SkipRows;
  const bool split = csv.Debit > 0 || csv.Credit > 0;
  if (csv.Amount > 0 && !split) layout.DebitColumn = layout.CreditColumn = 0;
  if (split && csv.Amount < 0) layout.AmountColumn = 0;
  const std::pair<int, int*> given[] = {{csv.Date, &layout.DateColumn},     {csv.Amount, &layout.AmountColumn},
                                        {csv.Debit, &layout.DebitColumn},   {csv.Credit, &layout.CreditColumn},
                                        {csv.Payee, &layout.PayeeColumn},   {csv.Number, &layout.NumberColumn},
                                        {csv.Memo, &layout.MemoColumn}};
  for (const auto& [value, field] : given)
    if (value >= 0) *field = value;
  return true;
}

struct ImportCommand {
  ImportOptions Options;
  CsvOptions Csv;
  std::string Type = "detect";
  std::string EntryDates = "mdy";
  std::string EndingBalance;
};

CLI::App* AddImport(CLI::App& app, ImportCommand& c) {
  CLI::App* import = app.add_subcommand("import", "Tick the entries a bank statement (OFX or CSV) shows as cleared");
  import->add_option("ACCOUNT", c.Options.Account, "The account file (.QFN)")->required();
  import->add_option("STATEMENT", c.Options.Statement, "The statement: OFX 1.x or 2.x, or CSV")->required();
  import->add_flag("--dry-run", c.Options.DryRun, "Show what would be ticked; change nothing");
  import->add_flag("--no-lock", c.Options.NoLock,
                   "Write even where the account's folder cannot be locked (only when nothing else writes it)");
  import->add_option("--type", c.Type, "Statement kind; detect looks at the file's start")
      ->check(CLI::IsMember({"detect", "ofx", "csv"}))->capture_default_str();
  import->add_option("--account", c.Options.StatementAccount,
                     "Of an OFX file holding several accounts' statements, the one of this account id (or its last "
                     "digits, when no other id ends in them)");
  import->add_option("--ending-balance", c.EndingBalance,
                     "Statement ending balance to reconcile against (instead of the file's ledger balance)");
  const std::string group = "Matching";
  import->add_option("--days-after", c.Options.Match.DaysAfter, "Days a line may come after its entry's date")
      ->check(CLI::Range(0, 366))->capture_default_str()->group(group);
  import->add_option("--days-before", c.Options.Match.DaysBefore, "Days a line may come before its entry's date")
      ->check(CLI::Range(0, 366))->capture_default_str()->group(group);
  import->add_option("--entry-dates", c.EntryDates, "Order of the entries' typed dates")
      ->check(CLI::IsMember({"mdy", "dmy", "ymd"}))->capture_default_str()->group(group);
  import->add_option("--year", c.Options.Match.Year,
                     "The register's year, for entry dates typed without one (month 0's: the year before; default: "
                     "the year the full dates of months 1 to 12 mostly name, else the statement's)")
      ->check(CLI::Range(1900, 2200))->group(group);
  AddCsvOptions(import, c.Csv);
  import->footer(std::string(kImportFooter) + "\n" + kFooter);
  return import;
}

struct ExportCommand {
  ExportOptions Options;
  std::string Format;
  std::string EntryDates = "mdy";
  int Month = -1;
  int Year = 0;
};

CLI::App* AddExport(CLI::App& app, ExportCommand& c) {
  CLI::App* exp = app.add_subcommand("export", "Write the year (or one month) as CSV or as a plain-text journal");
  exp->add_option("ACCOUNT", c.Options.Account, "The account file (.QFN)")->required();
  exp->add_option("--format", c.Format, "csv (RFC 4180, for spreadsheets) or ledger (for ledger and hledger)")
      ->required()->check(CLI::IsMember({"csv", "ledger"}));
  exp->add_option("--month", c.Month, "Only this month (0 to 12)")->check(CLI::Range(0, 12));
  exp->add_option("-o,--output", c.Options.Output, "Write to this file instead of standard output");
  exp->add_option("--entry-dates", c.EntryDates, "Order of the entries' typed dates (ledger)")
      ->check(CLI::IsMember({"mdy", "dmy", "ymd"}))->capture_default_str();
  exp->add_option("--year", c.Year,
                  "The register's year, for dates typed without one (ledger; month 0's: the year before; default: "
                  "the year the full dates of months 1 to 12 mostly name)")
      ->check(CLI::Range(1900, 2200));
  exp->add_option("--account", c.Options.LedgerAccount, "The journal's name of this account (ledger)")
      ->capture_default_str();
  exp->footer(kFooter);
  return exp;
}

int Import(ImportCommand& c, std::ostream& out, std::ostream& err) {
  c.Options.Kind = c.Type == "ofx" ? StatementKind::Ofx : c.Type == "csv" ? StatementKind::Csv : StatementKind::Detect;
  c.Options.Match.EntryDates = kDayOrders.at(c.EntryDates);
  std::string why;
  if (!BuildLayout(c.Csv, c.Options.Layout, why)) {
    err << "quillfen-cli import: " << why << "\n";
    return ExitUsage;
  }
  if (!c.EndingBalance.empty()) {
    std::int32_t cents = 0;
    if (!ReadAmount(c.EndingBalance, AmountSyntax{}, cents, why)) {
      err << "quillfen-cli import: --ending-balance: " << why << "\n";
      return ExitUsage;
    }
    c.Options.EndingBalance = cents;
  }
  return RunImport(c.Options, out, err);
}

int Export(ExportCommand& c, std::ostream& out, std::ostream& err) {
  c.Options.Format = c.Format == "ledger" ? ExportFormat::Ledger : ExportFormat::Csv;
  if (c.Month >= 0) c.Options.Month = c.Month;
  if (c.Year > 0) c.Options.Year = c.Year;
  c.Options.EntryDates = kDayOrders.at(c.EntryDates);
  return RunExport(c.Options, out, err);
}

}  // namespace

int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  CLI::App app("Works on Quillfen's account files beside the program: imports a bank statement into the "
               "cancelled marks, exports the books, lists check-number gaps.",
               "quillfen-cli");
  app.require_subcommand(1);
  app.set_version_flag("--version", std::string("quillfen-cli ") + QF_VERSION);
  app.footer(kFooter);
  ImportCommand import;
  ExportCommand exportCommand;
  GapsOptions gaps;
  CLI::App* importApp = AddImport(app, import);
  CLI::App* exportApp = AddExport(app, exportCommand);
  CLI::App* gapsApp = app.add_subcommand("gaps", "List check numbers missing between the year's lowest and highest, "
                                                 "and numbers used twice");
  gapsApp->add_option("ACCOUNT", gaps.Account, "The account file (.QFN)")->required();
  gapsApp->footer(kFooter);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int code = app.exit(e, out, err);
    return code == 0 ? ExitDone : ExitUsage;
  }
  if (importApp->parsed()) return Import(import, out, err);
  if (exportApp->parsed()) return Export(exportCommand, out, err);
  return RunGaps(gaps, out, err);
}
