/*
 * Declares the command line with CLI11, parses it and runs the one command chosen. The Add
 * functions bind each option to a field of a command struct by reference, so those structs must
 * stay in place until parsing is done. Import and Export then turn the typed words into enums,
 * cents and a CSV layout and call the command's Run function. CLI11 refuses bad words and numbers
 * during the parse; what it cannot judge, such as the delimiter's length or the ending balance, is
 * checked afterwards, and both ways end in ExitUsage.
 */
#include "cli/cli_app.h"

#include <CLI/CLI.hpp>

#include <array>
#include <ostream>

#include "cli/amount_text.h"
#include "cli/commands.h"

namespace {

// The keys must cover the words that --entry-dates accepts in AddImport and AddExport, because
// at() throws for a word not here. A new order has to be added in all three places.
const std::map<std::string, DayOrder> kDayOrders = {
    {"mdy", DayOrder::MonthFirst}, {"dmy", DayOrder::DayFirst}, {"ymd", DayOrder::YearFirst}};

// Shared by the main help and every subcommand's; the import help puts its own text before it.
constexpr const char kFooter[] =
    "Exit codes: 0 done, 1 a file or data error (the message names the file and line), 2 a usage error.\n"
    "Writing commands refuse to run while Quillfen, or another quillfen-cli that writes, is running for this user.";

// Nothing ties this text to the code it describes, so a change to matching, adding or a preset has
// to be made here by hand too.
constexpr const char kImportFooter[] =
    "Matching: a statement line with a check number takes the check of that number and amount, whatever "
    "the dates; every other line takes an entry of equal amount and kind (money out a check, money in a "
    "deposit) whose date is at most --days-after days before the line's day or at most --days-before days "
    "after it, the nearest date first, then the most similar payee, then an entry not yet cancelled. A line without a "
    "check number takes the one its description gives (CHECK 101, CHK 101, CHQ 101, #101). Each entry matches at most "
    "once. Entry dates typed without a year are the register's year (month 0's the year before). Matched entries get the "
    "cancelled mark in whichever month file they are, all files at once or none.\n"
    "Adding: a line added becomes a ticked entry at the end of the month of its date (December of the year before: "
    "month 0), numbered by its check number (9999 for money in), with its description as payee and its memo; the "
    "balance moves by its amount. A line dated outside the register's year, or of more than 99999.99, is not added.\n"
    "CSV presets: us-signed (comma, %m/%d/%Y, Date,Check Number,Description,Amount), eu-split "
    "(semicolon, %d.%m.%Y, decimal comma, Date;Description;Check Number;Debit;Credit), us-direction (Mint's "
    "export: comma, %m/%d/%Y, the columns Date, Description, Amount, Transaction Type, Notes by name) and "
    "nl-direction (ING Netherlands': comma, %Y%m%d, decimal comma in quotes, the columns Datum, Naam / "
    "Omschrijving, Af Bij, Bedrag (EUR), Mededelingen by name). A statement whose amounts are unsigned, with "
    "the direction in a column of its own (Knab's CreditDebet, ING Netherlands' Af Bij, Mint's Transaction "
    "Type), needs --direction-col.";

// The options of import that shape a CSV layout, read once parsing is done.
struct CsvOptions {
  // The layout when --preset is not given. The empty strings and false flags below mean that the
  // preset's own value stands.
  std::string Preset = "us-signed";
  std::string Delimiter;
  bool DecimalComma = false;
  std::string DateFormat;
  bool NoHeader = false;
  int SkipRows = 0;
  // Each column as given: its number or its header's name; "" where not
  // given. In CsvRole's order.
  std::array<std::string, kCsvRoles> Columns;
};

// The column options, in CsvRole's order.
constexpr struct {
  // Name is the flag the parser takes and also what CsvColumnOption returns for messages; Holds
  // completes the help's "Column of the ...". Rows are found by the role's number, so a row out of
  // place would silently tie a flag to another role's column.
  const char* Name;
  const char* Holds;
} kColumnOptions[kCsvRoles] = {
    {"--date-col", "date"},
    {"--amount-col", "amount: signed (money out negative), or unsigned beside a direction column"},
    {"--debit-col", "money out"},
    {"--credit-col", "money in"},
    {"--direction-col", "direction of the amount: D/C, DR/CR, Debit/Credit, Debet, Af/Bij, S/H, Soll/Haben, -/+"},
    {"--payee-col", "payee or description (0: none)"},
    {"--number-col", "check number (0: none)"},
    {"--memo-col", "memo (0: none)"},
};

// Every option here writes into csv when app.parse runs, so csv must outlive that call. The
// delimiter's length is left to BuildLayout, since CLI11 is given no check for it.
void AddCsvOptions(CLI::App* import, CsvOptions& csv) {
  const std::string group = "CSV statements";
  import->add_option("--preset", csv.Preset, "Column layout to start from")
      ->check(CLI::IsMember(CsvPresetNames()))->capture_default_str()->group(group);
  import->add_option("--delimiter", csv.Delimiter, "Field delimiter: one character, or 'tab'")->group(group);
  import->add_flag("--decimal-comma", csv.DecimalComma,
                   "Amounts use a decimal comma (1.234,56); in a comma-separated file, amounts in quotes")
      ->group(group);
  import->add_option("--date-format", csv.DateFormat,
                     "Date format of %d, %m, %Y or %y, the time's %H, %M, %S and %z, and literal characters "
                     "(a time after the date is read past without them)")
      ->group(group);
  import->add_flag("--no-header", csv.NoHeader, "The first row is a transaction, not column names")->group(group);
  import->add_option("--skip-rows", csv.SkipRows,
                     "Lines before the rows to leave unread (a preamble; a header after other lines is found by its "
                     "date column's name without it)")
      ->check(CLI::Range(0, 1000))->group(group);
  // One option for each role, with r picking both the flag and the string it fills, so a new role
  // needs only its row in kColumnOptions.
  for (std::size_t r = 0; r < kCsvRoles; ++r)
    import->add_option(kColumnOptions[r].Name, csv.Columns[r],
                       std::string("Column of the ") + kColumnOptions[r].Holds +
                           ": its number (from 1) or its header's name, in any case")
        ->type_name("COLUMN")->group(group);
}

// Tells "given" by the text and not by a value: "0" counts as given, which is how --payee-col 0
// takes away a preset's payee column.
bool Given(const CsvOptions& csv, CsvRole role) { return !csv.Columns[static_cast<std::size_t>(role)].empty(); }

// The preset, then what the command line changed of it: a column given
// replaces the preset's, name and all; an amount column given replaces the
// preset's debit and credit columns, and these its amount and direction.
bool BuildLayout(const CsvOptions& csv, CsvLayout& layout, std::string& why) {
  // The preset has to come first, as it is the base that the lines below overwrite. Its name is
  // the default or has passed the IsMember check.
  CsvPreset(csv.Preset, layout);
  if (!csv.Delimiter.empty()) {
    // "tab" is a word because the character itself is awkward to type in a shell; any other text
    // must be a single byte, so ";" passes and ";;" does not.
    if (csv.Delimiter != "tab" && csv.Delimiter.size() != 1) {
      why = "--delimiter takes one character or 'tab'";
      return false;
    }
    layout.Delimiter = csv.Delimiter == "tab" ? '\t' : csv.Delimiter[0];
  }
  if (csv.DecimalComma) layout.Decimal = ',';
  if (!csv.DateFormat.empty()) layout.DateFormat = csv.DateFormat;
  if (csv.NoHeader) layout.Header = false;
  // Copied whether given or not: a preset has no say in the lines to skip, and the default is 0.
  layout.SkipRows = csv.SkipRows;
  // Either column alone makes the layout a split one, for instance --debit-col without
  // --credit-col.
  const bool split = Given(csv, CsvRole::Debit) || Given(csv, CsvRole::Credit);
  // eu-split with --amount-col 3 loses its debit and credit columns, which would otherwise compete
  // with the amount. An amount given together with a debit or credit column clears none of the
  // three.
  if (Given(csv, CsvRole::Amount) && !split) layout.Column(CsvRole::Debit) = layout.Column(CsvRole::Credit) = {};
  // us-direction with --debit-col 4 and --credit-col 5 loses its amount column here and its
  // direction column on the next line, unless those were typed as well.
  if (split && !Given(csv, CsvRole::Amount)) layout.Column(CsvRole::Amount) = {};
  if (split && !Given(csv, CsvRole::Direction)) layout.Column(CsvRole::Direction) = {};
  // The clearing above touches only roles not given, so it takes away nothing that is set here.
  // Roles neither given nor cleared keep the preset's column.
  for (std::size_t r = 0; r < kCsvRoles; ++r)
    if (!csv.Columns[r].empty()) layout.Columns[r] = CsvColumnFromText(csv.Columns[r]);
  return true;
}

// What the parser fills for import. The strings are choices as typed, kept apart from Options
// because they still need translating; Import does that after the parse.
struct ImportCommand {
  ImportOptions Options;
  CsvOptions Csv;
  std::string Type = "detect";
  std::string EntryDates = "mdy";
  // Empty means not given, and Options.EndingBalance is then left alone.
  std::string EndingBalance;
};

// Binds the options to c and returns the subcommand, which app owns; RunCli keeps the pointer to
// ask whether this command was chosen. Ranges and word lists are checked during the parse, so
// Import can rely on them. capture_default_str copies a field's value at this moment for the help,
// so defaults must be in c before the call.
CLI::App* AddImport(CLI::App& app, ImportCommand& c) {
  CLI::App* import = app.add_subcommand("import", "Tick the entries a bank statement (OFX or CSV) shows as cleared");
  import->add_option("ACCOUNT", c.Options.Account, "The account file (.QFN)")->required();
  import->add_option("STATEMENT", c.Options.Statement, "The statement: OFX 1.x or 2.x, or CSV")->required();
  import->add_flag("--dry-run", c.Options.DryRun, "Show what would be ticked and added; change nothing");
  import->add_flag("--add-missing", c.Options.AddMissing,
                   "Add every statement line with no entry to the register, ticked, in the month of its date");
  import->add_option("--add", c.Options.AddLines,
                     "Add these statement lines (by the line numbers the report gives) with no entry, ticked")
      ->expected(1, -1)->check(CLI::PositiveNumber);
  import->add_flag("--no-lock", c.Options.NoLock,
                   "Write even where the account's folder cannot be locked (only when nothing else writes it)");
  import->add_option("--type", c.Type, "Statement kind; detect looks at the file's start")
      ->check(CLI::IsMember({"detect", "ofx", "csv"}))->capture_default_str();
  import->add_option("--account", c.Options.StatementAccount,
                     "Of an OFX file holding several accounts' statements, the one of this account id (or its last "
                     "digits, when no other id ends in them)");
  import->add_option("--ending-balance", c.EndingBalance,
                     "Statement ending balance to reconcile against (instead of the file's ledger balance)");
  // A group only changes where the help lists an option, not how it is parsed.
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

// Like ImportCommand, it holds typed values until Export moves them into Options.
struct ExportCommand {
  ExportOptions Options;
  std::string Format;
  std::string EntryDates = "mdy";
  // -1 marks a month not given, because 0 is a real month. Year can use 0 for that, since its
  // accepted range starts at 1900.
  int Month = -1;
  int Year = 0;
};

CLI::App* AddExport(CLI::App& app, ExportCommand& c) {
  CLI::App* exp = app.add_subcommand("export", "Write the year (or one month) as CSV or as a plain-text journal");
  exp->add_option("ACCOUNT", c.Options.Account, "The account file (.QFN)")->required();
  // Required and without a default, so Format holds one of the two words by the time Export runs.
  exp->add_option("--format", c.Format, "csv (RFC 4180, for spreadsheets) or ledger (for ledger and hledger)")
      ->required()->check(CLI::IsMember({"csv", "ledger"}));
  exp->add_option("--month", c.Month, "Only this month (0 to 12)")->check(CLI::Range(0, 12));
  exp->add_option("-o,--output", c.Options.Output, "Write to this file instead of standard output");
  exp->add_option("--entry-dates", c.EntryDates, "Order of the entries' typed dates (ledger)")
      ->check(CLI::IsMember({"mdy", "dmy", "ymd"}))->capture_default_str();
  // Bound to c.Year, a plain number, so that Export can tell a year typed from none before it
  // touches Options.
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
  // IsMember has let through only three words, so what is neither ofx nor csv is detect.
  c.Options.Kind = c.Type == "ofx" ? StatementKind::Ofx : c.Type == "csv" ? StatementKind::Csv : StatementKind::Detect;
  c.Options.Match.EntryDates = kDayOrders.at(c.EntryDates);
  // Hands the import a function to name a column's option by, so its messages can say --date-col
  // without knowing the table here.
  c.Options.ColumnName = CsvColumnOption;
  std::string why;
  // A layout that cannot be built is a fault of the command line, so this ends as a usage error
  // before any file is opened.
  if (!BuildLayout(c.Csv, c.Options.Layout, why)) {
    err << "quillfen-cli import: " << why << "\n";
    return ExitUsage;
  }
  // The test is on the text, not on the amount, so an ending balance of 0.00 still counts as
  // given.
  if (!c.EndingBalance.empty()) {
    std::int32_t cents = 0;
    // Read with the default syntax, a decimal point and commas between thousands: "1,234.56" gives
    // 123456 cents.
    if (!ReadAmount(c.EndingBalance, AmountSyntax{}, cents, why)) {
      err << "quillfen-cli import: --ending-balance: " << why << "\n";
      return ExitUsage;
    }
    // Set only after the reading succeeded, so a refused text never leaves a balance behind.
    c.Options.EndingBalance = cents;
  }
  return RunImport(c.Options, out, err);
}

int Export(ExportCommand& c, std::ostream& out, std::ostream& err) {
  c.Options.Format = c.Format == "ledger" ? ExportFormat::Ledger : ExportFormat::Csv;
  // Month and Year reach Options only when typed; otherwise Options keeps its own initial values,
  // which mean the whole year and a year found from the dates.
  if (c.Month >= 0) c.Options.Month = c.Month;
  if (c.Year > 0) c.Options.Year = c.Year;
  c.Options.EntryDates = kDayOrders.at(c.EntryDates);
  return RunExport(c.Options, out, err);
}

}  // namespace

// Stands outside the unnamed namespace because Import passes it on and other code may call it. The
// role's number picks the row, so role 0 gives --date-col.
std::string CsvColumnOption(CsvRole role) { return kColumnOptions[static_cast<std::size_t>(role)].Name; }

// Builds the parser, parses, then hands over to one command and returns its exit code. The streams
// are parameters, and help, errors and results all go through them.
int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  CLI::App app("Works on Quillfen's account files beside the program: imports a bank statement into the "
               "cancelled marks, exports the books, lists check-number gaps, checks a synced folder.",
               "quillfen-cli");
  // Exactly one subcommand is demanded: none or two is a parse error, which is why the last return
  // needs no test.
  app.require_subcommand(1);
  app.set_version_flag("--version", std::string("quillfen-cli ") + QF_VERSION);
  app.footer(kFooter);
  // The option structs are locals of this function, since CLI11 writes into them during app.parse
  // and the commands read them after it.
  ImportCommand import;
  ExportCommand exportCommand;
  GapsOptions gaps;
  CLI::App* importApp = AddImport(app, import);
  CLI::App* exportApp = AddExport(app, exportCommand);
  CLI::App* gapsApp = app.add_subcommand("gaps", "List check numbers missing between the year's lowest and highest, "
                                                 "and numbers used twice");
  gapsApp->add_option("ACCOUNT", gaps.Account, "The account file (.QFN)")->required();
  gapsApp->footer(kFooter);
  CheckOptions check;
  CLI::App* checkApp = app.add_subcommand("check", "List what a sync tool left: files not all written by the same save, "
                                                   "and conflict copies with the entries they would take in");
  checkApp->add_option("ACCOUNT", check.Account, "The account file (.QFN)")->required();
  checkApp->footer(kFooter);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help and --version also leave parse as a ParseError, with code 0. app.exit prints help and
    // version to out and errors to err; CLI11's own error codes are then folded into ExitUsage, so
    // callers see only the codes the footer lists.
    const int code = app.exit(e, out, err);
    return code == 0 ? ExitDone : ExitUsage;
  }
  // parsed() is true for the subcommand named on the command line, so at most one of these three
  // tests holds.
  if (importApp->parsed()) return Import(import, out, err);
  if (exportApp->parsed()) return Export(exportCommand, out, err);
  if (checkApp->parsed()) return RunCheck(check, out, err);
  // gaps is the one command left once the others are ruled out; a new subcommand needs its own
  // test above this line.
  return RunGaps(gaps, out, err);
}
