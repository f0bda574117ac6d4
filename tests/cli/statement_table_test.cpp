// The statements banks write, one small fixture each (fixtures/cli/
// statements), imported into the account each is made for: the entries it
// ticks, the lines of its report or its message, and the exit code. A
// refused statement changes no file.
#include <gtest/gtest.h>

#include <functional>

#include "tests/cli/cli_support.h"

namespace {

using namespace clitest;

// The last year's check typed without a year in month 0, this January's
// typed with one and without.
Months NewYearMonths() {
  // The account is indexed by month, 0 to 12; each entry gives number, date, payee, amount, memo
  // and whether it is already cleared. 1/10/25 is the one date here that names a year, and the
  // case using this account gives no --year, so the years of the others have to be inferred.
  Months m;
  // The statement dates this payee 2025-01-02. Read as 2024-12-28 the entry is five days before
  // that and is ticked; read as 2025-12-28 it would be almost a year off. The second entry must
  // stay unticked, and the report must not count it among those the statement does not show.
  m[0] = {{"", "12/28", "Old Payee", "20.00", "", false}, {"", "12/20", "Older Payee", "33.00", "", false}};
  // Here the entry without a year, 1/5, is the one to be ticked; the one at 1/10/25 stays unticked
  // and is not counted as missing from the statement either.
  m[1] = {{"201", "1/5", "Grocer", "45.00", "", false}, {"202", "1/10/25", "Shop", "10.00", "", false}};
  return m;
}

// A register still in its year, its December typed without the year.
Months YearEndMonths() {
  Months m;
  // 3/1/24 is the account's one date with a year, and so its only sign that the December entries
  // below belong to 2024.
  m[3] = {{"150", "3/1/24", "Dentist", "80.00", "", false}};
  // Read in 2024, 12/30 lies four days before the statement's 2025-01-03 and 12/18 two days before
  // its 2024-12-20, so both are ticked. Given --year 2025 they move to the following December, and
  // the same statement must tick neither.
  m[12] = {{"", "12/30", "Landlord", "500.00", "", false}, {"", "12/18", "Phone", "30.00", "", false}};
  return m;
}

// Last month's entry, cleared, and this month's, as near to the line.
Months TieMonths() {
  Months m;
  // Payee and amount are the same in both, so the cleared flag has to decide. The case expects a
  // tick on index 1 alone; index 0 stays cleared because the expected state starts from a copy of
  // this account.
  m[1] = {{"", "1/3/24", "Gym", "30.00", "", true}, {"", "1/7/24", "Gym", "30.00", "", false}};
  return m;
}

// Names one entry of the account: Month is 0 to 12 and Index counts from 0 within that month, so
// {1, 3} is January's fourth entry. The test writes through both numbers, so the pair must exist
// in the account the case builds.
struct Place {
  int Month, Index;
};

// One row of the table: an account, a command line and what must come of them. Rows are filled by
// position, so a field added or moved here changes what the values in the table mean.
struct StatementCase {
  // Becomes the last part of the test's name, so it has to be unique in the table and hold only
  // letters, digits and underscores, as GoogleTest demands of parameter names.
  const char* name;
  // Relative to the fixtures' statements directory; the same path is expected at the start of an
  // error message.
  const char* file;
  // A function and not a value, so that each test builds its own copy of the account.
  std::function<Months()> account;
  // Put after the account and the statement on the command line, in the order given.
  std::vector<std::string> options;
  // Zero leads on to the comparison of ticks and to a second import. Any other code leads to the
  // check that the directory is unchanged, and the row's ticks are then not looked at.
  int code;
  std::vector<Place> ticks;                      // after the import
  // A group must hold at least one text, since the failure message prints its first.
  std::vector<std::vector<std::string>> lines;   // each: texts one line of the report holds
  // Looked for as a part of the error output, so a row may quote just the telling words. It must
  // not be null, because its first character decides which check is made.
  const char* message;                           // on standard error ("" for none)
};

// Columns count from 1, and the number column is given as 0. The case that uses this still expects
// matches by number, 101 out of "CHQ 101" and 108 out of "CHECK #108", so the number has to come
// from the description.
const std::vector<std::string> kNoNumbers = {"--payee-col", "2", "--amount-col", "3", "--number-col", "0"};

// A preset whose columns are then given one by one, by the header's own names and not by position.
// The number column is 0, so check 101 has to be recognised from the line's words.
const std::vector<std::string> kKnab = {"--preset",     "eu-split",    "--date-col",   "Transactiedatum",
                                        "--date-format", "%d-%m-%Y",   "--amount-col", "Bedrag",
                                        "--direction-col", "CreditDebet", "--payee-col", "Tegenrekeninghouder",
                                        "--number-col",  "0",          "--memo-col",   "Omschrijving"};
// Names and positions mixed: amount and memo go by header name, the payee by its place, the third
// column. No date option is given, so finding and reading the date is left to the command.
const std::vector<std::string> kIngGermany = {"--preset",    "eu-split", "--amount-col", "Betrag",
                                              "--payee-col", "3",        "--number-col", "0",
                                              "--memo-col",  "Verwendungszweck"};
// The January statement's grocer, payroll and check 101, as each layout has them.
const std::vector<Place> kThreeTicks = {{1, 0}, {1, 1}, {1, 3}};
// Texts that must stand together on one report line. Grocer and payroll are matched by amount and
// date; the check's entry is dated 1/3/24, twelve days before the statement's 2024-01-15, and is
// found by its number instead. The amounts add up to the net the cases expect: 1500.00 - 45.00 -
// 12.50 = 1442.50.
const std::vector<std::string> kGrocerPayrollCheck[] = {
    {"-45.00", "GROCER", "1/12/24", "amount+date", "ticked"},
    {"1500.00", "PAYROLL", "1/1/24", "amount+date", "ticked"},
    {"-12.50", "101", "CHECK 101", "1/3/24", "number", "ticked"}};

// A row with code 0 has an empty message; one with code 1 has no ticks and no lines. A message
// that opens with a number, such as "3: the date", gives the line in the statement. Several
// fixtures hold parts of the same transactions, as their nets tell: 1455.00 is payroll less
// grocer, -57.50 grocer and check, 1487.50 payroll less check. The lists above are copied in here,
// so they have to be defined first.
const StatementCase kCases[] = {
    {"KnabDirectionColumn", "knab-direction.csv", JanuaryMonths, kKnab, 0, kThreeTicks,
     {{": 3 transactions, 2024-01-11 to 2024-01-15, net 1442.50"}, kGrocerPayrollCheck[0], kGrocerPayrollCheck[1],
      kGrocerPayrollCheck[2]},
     ""},
    {"IngNetherlandsAfBijAndQuotedDecimalComma", "ing-nl-direction.csv", JanuaryMonths, {"--preset", "nl-direction"},
     0, kThreeTicks,
     {{": 3 transactions, 2024-01-11 to 2024-01-15, net 1442.50"}, kGrocerPayrollCheck[0], kGrocerPayrollCheck[1],
      kGrocerPayrollCheck[2]},
     ""},
    {"DecimalCommaOutsideQuotesInACommaFile", "ing-nl-unquoted.csv", JanuaryMonths, {"--preset", "nl-direction"}, 1,
     {}, {},
     "2: the amount \"45\" stands outside quotes: where the delimiter ',' is also the decimal separator, only an "
     "amount in quotes (\"1,25\") can be told from two fields"},
    {"MintTransactionType", "mint-direction.csv", JanuaryMonths, {"--preset", "us-direction"}, 0, kThreeTicks,
     {{": 3 transactions, 2024-01-11 to 2024-01-15, net 1442.50"},
      {"-45.00", "Grocer", "1/12/24", "ticked"},
      {"1500.00", "Payroll", "1/1/24", "ticked"},
      {"-12.50", "101", "Check 101", "1/3/24", "number", "ticked"}},
     ""},
    {"DirectionWordNotKnown", "mint-unknown-direction.csv", JanuaryMonths, {"--preset", "us-direction"}, 1, {}, {},
     "3: the direction \"transfer\" (column 5) is none of D or C, DR or CR, Debit or Credit"},
    {"IngGermanyBuchungAfterAPreamble", "ing-de-preamble.csv", JanuaryMonths, kIngGermany, 0, kThreeTicks,
     {{": 3 transactions, 2024-01-11 to 2024-01-15, net 1442.50"},
      {"   16  2024-01-15", "-12.50", "CHECK 101", "number", "ticked"}},
     ""},
    {"RevolutTimesReadPast", "revolut-times.csv", JanuaryMonths,
     {"--date-col", "completed date", "--date-format", "%Y-%m-%d", "--amount-col", "Amount", "--payee-col",
      "Description", "--number-col", "0"},
     0, {{1, 1}, {1, 3}},
     {{": 2 transactions, 2024-01-11 to 2024-01-13, net 1455.00"}, kGrocerPayrollCheck[0], kGrocerPayrollCheck[1]},
     ""},
    {"VenmoTimeInTheFormat", "venmo-times.csv", JanuaryMonths,
     {"--date-col", "Datetime", "--date-format", "%Y-%m-%dT%H:%M:%S", "--amount-col", "Amount (total)", "--payee-col",
      "Note", "--number-col", "0"},
     0, {{1, 1}, {1, 3}},
     {{": 2 transactions, 2024-01-11 to 2024-01-13, net 1455.00"}, {"    4  2024-01-13", "-45.00", "GROCER", "ticked"}},
     ""},
    {"MovedDateColumnFindsItsOwnHeader", "moved-date.csv", JanuaryMonths,
     {"--date-col", "3", "--amount-col", "2", "--payee-col", "1", "--number-col", "0"}, 0, {{1, 0}, {1, 3}},
     {{": 2 transactions, 2024-01-13 to 2024-01-15, net -57.50"}, {"    3  2024-01-13", "GROCER", "ticked"}},
     ""},
    {"CrOnlyLinesCounted", "cr-only.csv", JanuaryMonths, {}, 1, {}, {},
     "3: the date \"01/32/2024\" does not fit the format %m/%d/%Y"},
    {"HeaderNotFound", "header-not-found.csv", JanuaryMonths, {}, 1, {}, {},
     "2: the date \"Booking Day\" does not fit the format %m/%d/%Y; no header row was found by the date column's "
     "name (\"Date\", \"Datum\", \"Buchung\", \"Fecha\"...): give --skip-rows with the lines above the header, or "
     "--date-col with the header's name of the date column"},
    {"DateColumnNameNotInAnyRow", "preamble.csv", JanuaryMonths, {"--date-col", "Value Date"}, 1, {}, {},
     ": no row names a column \"Value Date\": is it the header's name of the date column? (else give the column's "
     "number)"},
    {"DateColumnByNameAfterAPreamble", "preamble.csv", JanuaryMonths, {"--date-col", "DATE", "--amount-col", "amount"},
     0, {{1, 0}, {1, 3}}, {{": 2 transactions, 2024-01-13 to 2024-01-15, net -57.50"}}, ""},
    {"SemicolonsReadWithTheDefaultComma", "semicolon-read-with-comma.csv", JanuaryMonths, {}, 1, {}, {},
     "2: 1 fields, but the layout reads column 4 (read with the delimiter ','; is it --delimiter ';'?)"},
    {"OfxWithoutLedgerBalance", "no-ledgerbal.ofx", JanuaryMonths, {}, 0, {{1, 0}, {1, 1}},
     {{": 2 transactions, 2024-01-11 to 2024-01-15, net 1487.50"},
      {"Warning: the statement (line 29) gives no ledger balance (LEDGERBAL); the transactions are read from the file's "
       "own text"},
      {"CHECK 101", "number", "ticked"},
      {"The statement gives no ending balance (--ending-balance gives one)."}},
     ""},
    {"OfxWithoutLedgerBalanceOneGiven", "no-ledgerbal.ofx", JanuaryMonths, {"--ending-balance", "2345.67"}, 0,
     {{1, 0}, {1, 1}}, {{"Ending balance (given)", "2345.67"}}, ""},
    {"OfxCardListWithoutItsEndTag", "no-list-end.ofx", JanuaryMonths, {}, 0, {{1, 0}, {1, 1}},
     {{"of card account 4111000011112222: 2 transactions, 2024-01-11 to 2024-01-15, net 1487.50"},
      {"Warning: the transaction list (BANKTRANLIST) of the statement (line 29) has no end tag"},
      {"1500.00", "PAYROLL ACME CORP", "amount+date", "ticked"},
      {"The statement gives no ending balance"}},
     ""},
    {"OfxEmptyElementOutOfItsPlace", "empty-element-zero-checks.ofx", JanuaryMonths, {}, 0, {{1, 0}, {1, 3}, {1, 7}},
     {{"Warning: empty elements out of their place, read as absent: CHECKNUM (line 45)"},
      {"-45.00", "GROCER", "1/12/24", "amount+date", "ticked"}},
     ""},
    {"OfxEntityInFitidAndZeroCheckNumbers", "fitid-entity-zero-checks.ofx", JanuaryMonths, {}, 0,
     {{1, 0}, {1, 3}, {1, 7}},
     {{": 3 transactions, 2024-01-13 to 2024-01-30, net -82.50; ledger balance 2345.67"},
      {"   47  2024-01-15  -12.50  101    CHECK 101", "number", "ticked"},
      {"   55  2024-01-30  -25.00         SHOE STORE", "amount+date", "ticked"}},
     ""},
    {"OfxTwoStatementsInOneResponseNeedAChoice", "two-in-one-response.ofx", JanuaryMonths, {}, 1, {}, {},
     "holds 2 statements: account 4400123456 (bank 121000248, checking); account 5500556789 (bank 121000248, "
     "savings); choose one with --account ID"},
    {"OfxTwoStatementsInOneResponseOneChosen", "two-in-one-response.ofx", JanuaryMonths, {"--account", "6789"}, 0,
     {{1, 1}},
     {{"of account 5500556789 (bank 121000248, savings): 1 transaction"},
      {"Warning: the statement at line 53 shares the statement response (STMTTRNRS) of the one before"},
      {"TRANSFER", "Payroll", "ticked"}},
     ""},
    {"ColumnNameNotInTheHeader", "preamble.csv", JanuaryMonths, {"--amount-col", "Betrag"}, 1, {}, {},
     "5: no column is named \"Betrag\"; the header's names are \"Date\", \"Check Number\", \"Description\", "
     "\"Amount\"\n"},
    {"NewYearMonthZeroIsLastYear", "new-year-january.csv", NewYearMonths, {}, 0, {{0, 0}, {1, 0}},
     {{"2025-01-02", "OLD PAYEE", "12/28", "amount+date", "ticked"},
      {"GROCER", "1/5", "ticked"},
      {"Statement lines with no entry (0):"},
      {"Entries the statement does not show (0):"}},
     ""},
    {"YearEndIsTheRegistersYear", "across-year-end.csv", YearEndMonths, {}, 0, {{12, 0}, {12, 1}},
     {{"2025-01-03", "LANDLORD", "12/30", "ticked"}, {"2024-12-20", "PHONE", "12/18", "ticked"}},
     ""},
    {"YearGivenOverridesTheRegisters", "across-year-end.csv", YearEndMonths, {"--year", "2025"}, 0, {},
     {{"Statement lines with no entry (2):"}},
     ""},
    {"BareAmpersandIsAWarning", "bare-amp.ofx", JanuaryMonths, {}, 0, {{1, 1}, {1, 3}},
     {{"Warning: line 44: \"&T\" is no entity"},
      {"Warning: line 51: \"&M\" is no entity"},
      {"AT&T WIRELESS", "Grocer", "ticked"},
      {"H&M PAYROLL & CO", "Payroll", "ticked"}},
     ""},
    {"TwoAccountsNeedAChoice", "two-accounts.ofx", JanuaryMonths, {}, 1, {}, {},
     "holds 2 statements: account 4400123456 (bank 121000248, checking); account 5500556789 (bank 121000248, "
     "savings); choose one with --account ID (the account id, or its last digits)"},
    {"TwoAccountsOneByItsLastDigits", "two-accounts.ofx", JanuaryMonths, {"--account", "6789"}, 0, {{1, 1}},
     {{"of account 5500556789 (bank 121000248, savings): 1 transaction"}, {"TRANSFER", "Payroll", "ticked"}},
     ""},
    {"TwoAccountsOneByItsId", "two-accounts.ofx", JanuaryMonths, {"--account", "4400123456"}, 0, {{1, 0}},
     {{"of account 4400123456 (bank 121000248, checking): 1 transaction"}, {"CHECK 101", "number", "ticked"}},
     ""},
    {"TwoAccountsNoneByTheChoice", "two-accounts.ofx", JanuaryMonths, {"--account", "1111"}, 1, {}, {},
     "holds no account 1111 (--account): account 4400123456"},
    {"EmptyFile", "empty.csv", JanuaryMonths, {}, 1, {}, {}, "is empty: no statement to import"},
    {"EmptyFileAsOfx", "empty.csv", JanuaryMonths, {"--type", "ofx"}, 1, {}, {}, "is empty: no statement to import"},
    {"HeaderOnly", "header-only.csv", JanuaryMonths, {}, 1, {}, {}, "holds no transaction, only its column names"},
    {"PreambleBeforeTheHeader", "preamble.csv", JanuaryMonths, {"--ending-balance", "2345.67"}, 0, {{1, 0}, {1, 3}},
     {{"GROCER", "Grocer", "ticked"}, {"CHECK 101", "number", "ticked"}, {"Statement lines with no entry (0):"}},
     ""},
    {"PreambleOfFixedLength", "preamble-fixed.csv", JanuaryMonths, {"--skip-rows", "2", "--no-header"}, 0,
     {{1, 0}, {1, 3}}, {{"    3  2024-01-13", "GROCER", "ticked"}, {"    4  2024-01-15", "CHECK 101", "ticked"}}, ""},
    {"PreambleOfFixedLengthNotSkipped", "preamble-fixed.csv", JanuaryMonths, {"--no-header"}, 1, {}, {},
     "not CSV: "},
    {"CurrencyForms", "currency-forms.csv", JanuaryMonths, {}, 0, {{1, 0}, {1, 1}, {1, 3}},
     {{"2024-01-13", "-45.00", "GROCER", "ticked"},
      {"2024-01-15", "-12.50", "CHECK 101", "ticked"},
      {"2024-01-11", "1500.00", "PAYROLL", "ticked"},
      {"2024-01-31", "-5.00", "SERVICE CHARGE"}},
     ""},
    {"CheckNumberInTheDescription", "check-in-description.csv", JanuaryMonths, kNoNumbers, 0, {{1, 0}, {1, 3}, {2, 0}},
     {{"2024-02-20", "101", "CHQ 101", "ACME Hardware", "number", "ticked"},
      {"2024-02-25", "108", "CHECK #108", "Rent", "number", "ticked"},
      {"SHOE STORE #12", "Grocer", "amount+date", "ticked"}},
     ""},
    {"RepeatedFitidOnce", "repeated-fitid.ofx", JanuaryMonths, {}, 0, {{1, 0}, {1, 3}},
     {{"Matched (2):"},
      {"Transactions the statement gives twice (matched once) (1):"},
      {"   54  2024-01-15  -12.50  CHECK 101    T4", "39"},
      {"Statement lines with no entry (0):"}},
     ""},
    // A bank that gives one id to other transactions: each is its own.
    {"AReusedFitidIsNoRepeat", "reused-fitid.ofx", JanuaryMonths, {}, 0, {{1, 0}, {1, 3}, {1, 6}, {1, 7}},
     {{"Matched (4):"}, {"GROCER", "ticked"}, {"SHOE STORE", "ticked"}, {"Statement lines with no entry (0):"}},
     ""},
    {"TiesGoToTheUnclearedEntry", "ties.csv", TieMonths, {}, 0, {{1, 1}},
     {{"GYM", "1/7/24", "ticked"}, {"Entries the statement does not show (0):"}},
     ""},
    {"NewlineInAPayeeStaysOnItsLine", "newline-payee.csv", JanuaryMonths, {}, 0, {},
     {{"2024-01-31", "-5.00", "SERVICE\u21B5CHARGE"}},
     ""},
    {"NonStandardElementsAndEmptyTags", "nonstandard-elements.ofx", JanuaryMonths, {}, 0, {{1, 0}, {1, 1}},
     {{"of account 4400123456 (bank 121000248, type not given): 2 transactions"},
      {"Warning: elements the OFX standard does not define there, read past: VALUEDATE (line 42), "
       "TRANSACTIONSPLIT (line 59), ACCTBAL (line 66)"},
      {"2024-02-20", "-12.50", "101", "CHECK 101", "ACME Hardware", "number", "ticked"},
      {"2024-01-11", "1500.00", "PAYROLL ACME CORP", "Payroll", "amount+date", "ticked"},
      {"The statement gives no ending balance (--ending-balance gives one)."}},
     ""},
    {"PaddedAmounts", "padded-amounts.ofx", JanuaryMonths, {}, 0, {{1, 0}, {1, 1}},
     {{"ledger balance 2345.67 on 2024-02-05"}, {"-12.50", "CHECK 101", "ticked"}, {"1500.00", "PAYROLL", "ticked"}},
     ""},
    {"EmptyOfx", "empty-ofx.ofx", JanuaryMonths, {}, 1, {}, {}, "holds no bank or card statement (STMTRS or CCSTMTRS)\n"},
    {"SignOnFailure", "signon-failure.ofx", JanuaryMonths, {}, 1, {}, {},
     "holds no bank or card statement (STMTRS or CCSTMTRS); the sign-on's status is 15500 (ERROR): Signon invalid: "
     "wrong user id or password\n"},
};

// True if some line of the output holds every text, as a substring and in any order. Texts spread
// over two lines do not count, which ties an amount to its own "ticked". An empty output gives
// false.
bool LineHolds(const std::string& out, const std::vector<std::string>& texts) {
  std::size_t start = 0;
  while (start < out.size()) {
    const std::size_t end = out.find('\n', start);
    // On a last line without a newline, end is npos; the length is then huge and substr stops at
    // the end of the text.
    const std::string line = out.substr(start, end - start);
    bool all = true;
    for (const std::string& t : texts) all = all && line.find(t) != std::string::npos;
    if (all) return true;
    // The unended last line has been tried by now. Going on would make start npos + 1, which is 0,
    // and the search would begin again without end.
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

// Holds no state of its own: the directory and the account are made inside the test, so the cases
// do not touch one another's files.
class StatementTable : public ::testing::TestWithParam<StatementCase> {};

// Writes the case's account to a fresh directory, runs the import and compares exit code, output
// and files. A refusal ends after the check that nothing changed; a success goes on to the month
// files and to a second run.
TEST_P(StatementTable, TicksReportsAndExits) {
  const StatementCase& c = GetParam();
  TempDir dir;
  // Kept as the base for the expected result: the files on disk come from it, and the ticks are
  // applied to a copy.
  const Months before = c.account();
  WriteAccount(dir, "HOME", "100000", before);
  // Taken after the account is written and before the command runs, so a difference found later is
  // the command's doing.
  const auto files = DirectoryFiles(dir.Path());
  std::vector<std::string> args = {"import", dir.File("HOME.QFN"), Fixture(std::string("statements/") + c.file)};
  args.insert(args.end(), c.options.begin(), c.options.end());
  const CliRun run = Cli(args);
  // Fatal, because after an unexpected exit code the checks below would judge a run that went
  // another way, and bury the cause.
  ASSERT_EQ(run.Code, c.code) << run.Out << run.Err;
  for (const auto& texts : c.lines) EXPECT_TRUE(LineHolds(run.Out, texts)) << texts[0] << "\n" << run.Out;
  if (c.message[0]) {
    // An error has to open with the program's name and the statement's path. The colon ends this
    // prefix, so a line number may follow it at once, as in "2: the amount".
    const std::string where = "quillfen-cli: " + Fixture(std::string("statements/") + c.file) + ":";
    // rfind from position 0 can match only at the very start, so this tests for a prefix.
    EXPECT_EQ(run.Err.rfind(where, 0), 0u) << run.Err;
    EXPECT_NE(run.Err.find(c.message), std::string::npos) << run.Err;
  } else {
    // Warnings about a statement that is still imported belong to the report on standard output;
    // one sent to the error output fails here.
    EXPECT_EQ(run.Err, "");
  }
  if (c.code != 0) {
    EXPECT_EQ(DirectoryFiles(dir.Path()), files);
    return;
  }
  // Starts from the account as written, so entries cleared beforehand are still expected to be
  // cleared.
  Months after = before;
  for (const Place& p : c.ticks) after[p.Month][p.Index].Cancelled = true;
  // All thirteen files, HOME0.DAT to HOME12.DAT, are compared byte for byte, also those no tick
  // touches, so a tick on the wrong entry cannot go unnoticed.
  for (int m = 0; m <= 12; ++m)
    EXPECT_EQ(ReadBytes(dir.File("HOME" + std::to_string(m) + ".DAT")), MonthBytes(after[m])) << "month " << m;
  // A second import ticks nothing more.
  const auto imported = DirectoryFiles(dir.Path());
  // The same lines meet entries that are ticked by now, and must not move on to others of like
  // amount.
  EXPECT_EQ(Cli(args).Code, 0);
  // Compared with the listing after the first import, not the one before it, since an import also
  // writes the balance record.
  EXPECT_EQ(DirectoryFiles(dir.Path()), imported);
}

// Names each test after its row, as in Banks/StatementTable.TicksReportsAndExits/EmptyFile, so one
// can be run alone with --gtest_filter.
INSTANTIATE_TEST_SUITE_P(Banks, StatementTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
