// import end to end: the January statements in four forms set the same
// marks, byte for byte, and print the same reconciliation; a second run and
// a dry run change nothing; the program's lock and bad input keep every
// file as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "cli/account_guard.h"
#include "platform/instance_lock.h"
#include "tests/cli/cli_support.h"

namespace {

using namespace clitest;

// One form of the same January statement, with the options needed to read it. The name becomes the
// test's suffix.
struct StatementCase {
  const char* name;
  const char* file;
  std::vector<std::string> options;
};

// The OFX files carry their ledger balance themselves. The CSV files hold only transactions, so
// the same 2345.67 is given as an option, and all four can be held to one reconciliation.
const StatementCase kStatements[] = {
    {"Ofx102Sgml", "january.ofx", {}},
    {"Ofx211Xml", "january-2x.ofx", {}},
    {"CsvUsSigned", "january-us.csv", {"--ending-balance", "2345.67"}},
    {"CsvEuSplit", "january-eu.csv", {"--preset", "eu-split", "--ending-balance", "2345.67"}},
};

// Each test starts from a newly written account in a directory of its own, and runs once for each
// form of the statement.
class ImportStatement : public ::testing::TestWithParam<StatementCase> {
 protected:
  void SetUp() override { WriteAccount(dir, "HOME", JanuaryBalance, JanuaryMonths()); }
  // Puts the form's own options first and the test's extra ones after them.
  CliRun Import(std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"import", dir.File("HOME.QFN"), Fixture(GetParam().file)};
    args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
    args.insert(args.end(), extra.begin(), extra.end());
    return Cli(args);
  }
  // Checks all thirteen month files, so a change to a month that should not be touched shows up as
  // well, and the account file, whose balance ticking must not move.
  void ExpectMonths(const Months& months) {
    for (int m = 0; m <= 12; ++m)
      EXPECT_EQ(ReadBytes(dir.File("HOME" + std::to_string(m) + ".DAT")), MonthBytes(months[m])) << "month " << m;
    EXPECT_EQ(ReadBytes(dir.File("HOME.QFN")), AccountBytes(JanuaryBalance));
  }
  TempDir dir;
};

// The figure printed after a label in the reconciliation.
std::string Figure(const std::string& out, const std::string& label) {
  const std::size_t at = out.find("\n  " + label);
  if (at == std::string::npos) return "(no " + label + ")";
  // Starts one past the newline that the search matched, or it would find that one again and give
  // an empty line.
  const std::size_t end = out.find('\n', at + 1);
  const std::string line = out.substr(at + 1, end - at - 1);
  return line.substr(line.find_last_of(' ') + 1);
}

// The lines of the output that hold all of the given texts.
int LinesWith(const std::string& out, std::initializer_list<const char*> texts) {
  int count = 0;
  std::size_t start = 0;
  while (start < out.size()) {
    const std::size_t end = out.find('\n', start);
    // For a last line without a newline, end is npos. The count is then larger than what is left,
    // and substr stops at the end of the text.
    const std::string line = out.substr(start, end - start);
    bool all = true;
    for (const char* t : texts) all = all && line.find(t) != std::string::npos;
    count += all ? 1 : 0;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return count;
}

TEST_P(ImportStatement, SetsTheMarksOfTheMatchedEntriesByteForByte) {
  const CliRun run = Import();
  ASSERT_EQ(run.Code, 0) << run.Err;
  ExpectMonths(JanuaryMonthsAfterImport());
  // Seven matches are the six entries newly ticked and check 104, which was cleared beforehand.
  EXPECT_NE(run.Out.find("Matched (7):"), std::string::npos) << run.Out;
  EXPECT_EQ(LinesWith(run.Out, {"ticked"}), 6) << run.Out;
  EXPECT_EQ(LinesWith(run.Out, {"104", "already cleared"}), 1) << run.Out;
  // The statement writes 0095 and the register 95, so numbers match without regard to leading
  // zeros.
  EXPECT_EQ(LinesWith(run.Out, {"0095", "12/28/23", "number", "ticked"}), 1)
      << "month 0's check clears by its number: " << run.Out;
  // Book Store has the same 25.00 on the same day, so amount and date alone leave a tie. The
  // description has to pick Shoe Store, and Book Store stays among the unmatched.
  EXPECT_EQ(LinesWith(run.Out, {"SHOE STORE #12", "Shoe Store", "amount+date"}), 1) << run.Out;
  // City Water is also 45.00 but is dated 1/5/24, and it must not take this line.
  EXPECT_EQ(LinesWith(run.Out, {"GROCER", "Grocer", "1/12/24"}), 1) << run.Out;
  EXPECT_NE(run.Out.find("Statement lines with no entry (1):"), std::string::npos);
  EXPECT_EQ(LinesWith(run.Out, {"SERVICE CHARGE", "-5.00"}), 1);
  // Phone of 2/10/24 and Dentist of 3/1/24 are unmatched too, but they are later than the
  // statement and are not listed.
  EXPECT_NE(run.Out.find("Entries the statement does not show (3):"), std::string::npos) << run.Out;
  for (const char* payee : {"City Water", "Gas Co", "Book Store"}) EXPECT_EQ(LinesWith(run.Out, {payee}), 1) << payee;
  // One entry in month 0 (95), four in month 1 (101, Payroll, 103 and 107) and one in month 2
  // (Rent).
  EXPECT_NE(run.Out.find("Ticked 6 entries in months 0, 1, 2."), std::string::npos) << run.Out;
}

TEST_P(ImportStatement, PrintsTheReconciliationOfTheAccountAfterwards) {
  const CliRun run = Import();
  ASSERT_EQ(run.Code, 0) << run.Err;
  // Outstanding checks are every uncleared one, later months included: 45.00 + 60.00 + 25.00 +
  // 30.00 + 80.00 is 240.00. 2345.67 less that is 2105.67, and against the register's 2110.67 the
  // difference is -5.00, the service charge that was not entered.
  const std::pair<const char*, const char*> figures[] = {
      {"Ending balance", "2345.67"},        {"- Outstanding checks", "240.00"}, {"Subtotal", "2105.67"},
      {"+ Outstanding deposits", "0.00"},   {"Your balance should be", "2105.67"},
      {"Your balance is", "2110.67"},       {"Difference", "-5.00"}};
  for (const auto& [label, value] : figures) EXPECT_EQ(Figure(run.Out, label), value) << label << "\n" << run.Out;
}

TEST_P(ImportStatement, TheSameImportTwiceTicksNothingNew) {
  ASSERT_EQ(Import().Code, 0);
  const auto files = DirectoryFiles(dir.Path());
  const CliRun again = Import();
  ASSERT_EQ(again.Code, 0) << again.Err;
  EXPECT_EQ(DirectoryFiles(dir.Path()), files);
  // The six ticked by the first run and the one cleared before it.
  EXPECT_EQ(LinesWith(again.Out, {"already cleared"}), 7) << again.Out;
  EXPECT_NE(again.Out.find("Nothing to tick; no file was changed."), std::string::npos);
}

TEST_P(ImportStatement, ADryRunChangesNothingAndShowsTheReconciliationToBe) {
  const auto files = DirectoryFiles(dir.Path());
  const CliRun run = Import({"--dry-run"});
  ASSERT_EQ(run.Code, 0) << run.Err;
  EXPECT_EQ(DirectoryFiles(dir.Path()), files);
  EXPECT_EQ(LinesWith(run.Out, {"to tick"}), 6);
  EXPECT_NE(run.Out.find("Would tick 6 entries in months 0, 1, 2 (dry run: no file was changed)."), std::string::npos);
  // The figures are those of the account as it would be after ticking, so they equal the ones a
  // real import prints.
  EXPECT_EQ(Figure(run.Out, "Difference"), "-5.00");
}

INSTANTIATE_TEST_SUITE_P(January, ImportStatement, ::testing::ValuesIn(kStatements),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Import, TheOfxDayIsTheBanksNotShiftedByItsZone) {
  // The 2.x statement posts the deposit at 23:00 EST on January 11, ten days
  // after its entry: the last day of the window. As a moment in UTC it is
  // January 12, which would be one day too late.
  TempDir dir;
  WriteAccount(dir, "HOME", JanuaryBalance, JanuaryMonths());
  const CliRun run = Cli({"import", dir.File("HOME.QFN"), Fixture("january-2x.ofx"), "--dry-run"});
  ASSERT_EQ(run.Code, 0) << run.Err;
  EXPECT_EQ(LinesWith(run.Out, {"2024-01-11", "1500.00", "Payroll", "amount+date"}), 1) << run.Out;
  // With nine days the window from 1/1/24 closes on January 10, one day before the deposit, which
  // pins the limit from the other side.
  const CliRun narrower = Cli({"import", dir.File("HOME.QFN"), Fixture("january-2x.ofx"), "--dry-run", "--days-after", "9"});
  EXPECT_EQ(LinesWith(narrower.Out, {"Payroll", "amount+date"}), 0) << narrower.Out;
}

TEST(Import, RefusesToWriteWhileQuillfenRunsButReadsOn) {
  TempDir dir;
  WriteAccount(dir, "HOME", JanuaryBalance, JanuaryMonths());
  const auto files = DirectoryFiles(dir.Path());
  // The program holds this lock while it runs (its application object's name).
  platform::InstanceLock program(ProgramLockName);
  ASSERT_FALSE(program.HeldElsewhere());
  const CliRun run = Cli({"import", dir.File("HOME.QFN"), Fixture("january.ofx")});
  EXPECT_EQ(run.Code, 1);
  EXPECT_NE(run.Err.find("Quillfen is running"), std::string::npos) << run.Err;
  EXPECT_EQ(DirectoryFiles(dir.Path()), files);
  // The lock stands in the way of writing only: a dry run, an export and gaps read the account
  // while it is held.
  EXPECT_EQ(Cli({"import", dir.File("HOME.QFN"), Fixture("january.ofx"), "--dry-run"}).Code, 0);
  EXPECT_EQ(Cli({"export", dir.File("HOME.QFN"), "--format", "csv"}).Code, 0);
  EXPECT_EQ(Cli({"gaps", dir.File("HOME.QFN")}).Code, 0);
  EXPECT_EQ(DirectoryFiles(dir.Path()), files);
}

TEST(Import, AMonthFileNamedInAnotherCaseIsTheOneChanged) {
  TempDir dir;
  WriteAccount(dir, "home", JanuaryBalance, JanuaryMonths());
  // The account is on disk as home.QFN, so neither the name given nor the month names derived from
  // it match letter for letter.
  const CliRun run = Cli({"import", dir.File("HOME.qfn"), Fixture("january.ofx")});
  ASSERT_EQ(run.Code, 0) << run.Err;
  EXPECT_EQ(ReadBytes(dir.File("home1.DAT")), MonthBytes(JanuaryMonthsAfterImport()[1]));
  EXPECT_EQ(DirectoryFiles(dir.Path()).size(), 15u) << "no second spelling beside the first (the balance record is the 15th)";
}

// A statement fixture with one thing changed, and what the import says.
struct BadStatement {
  const char* name;
  const char* fixture;
  // The first occurrence is the one replaced, so the text must be long enough to pick out the
  // intended place.
  const char* find;     // replaced in the fixture's text
  const char* replace;
  std::vector<std::string> options;
  const char* message;  // after "quillfen-cli: STATEMENT:", with the line
  // Looked up in the changed text, since the replacement may shift the lines.
  const char* lineOf;   // the text whose line the message names ("" for none)
  // For an element that was removed and has no text to look for: the case without an amount finds
  // <FITID>T5 and expects the line four above it.
  int linesAbove = 0;   // or the line so many lines above it
};

// Each case breaks one thing and leaves the rest readable, so the message can only come from that
// change. Some are hard to see: "-12.5O" ends in the letter O, and 20240132 names a January 32.
const BadStatement kBadStatements[] = {
    {"OfxAmountNotANumber", "january.ofx", "<TRNAMT>-12.50", "<TRNAMT>-12.5O", {},
     "the amount (TRNAMT) \"-12.5O\" is not an amount", "<TRNAMT>-12.5O"},
    {"OfxAmountOfThreeDecimals", "january-2x.ofx", "-45.00", "-45.001", {},
     "the amount (TRNAMT) \"-45.001\" has more than two decimals", "-45.001"},
    {"OfxDayNotADate", "january.ofx", "<DTPOSTED>20240122", "<DTPOSTED>20240132", {},
     "the posting date (DTPOSTED) \"20240132120000\" is not a date", "20240132"},
    {"OfxNoAmount", "january-2x.ofx", "<TRNAMT>-40.00</TRNAMT>", "", {}, "no amount (TRNAMT)", "<FITID>T5", 4},
    {"OfxSgmlThatDoesNotParse", "january.ofx", "</STMTTRN>\r\n<STMTTRN>\r\n<TRNTYPE>POS", "</STMTTRX>\r\n<STMTTRN>\r\n<TRNTYPE>POS",
     {}, "the statement does not parse: ", "</STMTTRX>"},
    {"OfxXmlThatDoesNotParse", "january-2x.ofx", "<LEDGERBAL>", "<LEDGERBAL><BALAMT>", {},
     "the statement does not parse: ", "<LEDGERBAL><BALAMT>"},
    {"CsvRowTooShort", "january-us.csv", ",,SERVICE CHARGE,-5.00", ",SERVICE CHARGE", {"--ending-balance", "1"},
     "2 fields, but the layout reads column 4", ",SERVICE CHARGE"},
    {"CsvDecimalCommaNotAsked", "january-us.csv", "-12.50", "\"-12,50\"", {},
     "the amount \"-12,50\" is not an amount (a decimal comma needs --decimal-comma)", "-12,50"},
    {"CsvDateOfAnotherFormat", "january-eu.csv", "22.01.2024", "2024-01-22", {"--preset", "eu-split"},
     "the date \"2024-01-22\" does not fit the format %d.%m.%Y", "2024-01-22"},
    {"CsvDebitAndCredit", "january-eu.csv", "5,00;", "5,00;5,00", {"--preset", "eu-split"},
     "both a debit and a credit", "5,00;5,00"},
    {"CsvBeyondTheRange", "january-us.csv", "-500.00", "-50000000.00", {},
     "the amount \"-50000000.00\" is beyond the program's range", "-50000000.00"},
    {"CsvHeaderMissing", "january-us.csv", "Date,Check Number,Description,Amount\r\n", "", {},
     "the first row is a transaction, not column names (give --no-header)", "01/02/2024,0095"},
    {"CsvBadQuoting", "january-us.csv", "\"SHOE STORE #12\"", "\"SHOE STORE \"#12", {}, "not CSV: ", "SHOE STORE \"#12"},
};

class ImportBadStatement : public ::testing::TestWithParam<BadStatement> {};

// Counts the newlines before the text, so the first line is 1. The result is 0 when the text does
// not occur.
long LineOf(const std::string& text, const std::string& what) {
  const std::size_t at = text.find(what);
  return at == std::string::npos ? 0 : 1 + static_cast<long>(std::count(text.begin(), text.begin() + at, '\n'));
}

TEST_P(ImportBadStatement, SaysWhatAndWhereAndTouchesNoFile) {
  const BadStatement& c = GetParam();
  TempDir dir;
  WriteAccount(dir, "HOME", JanuaryBalance, JanuaryMonths());
  std::string text = ReadBytes(Fixture(c.fixture));
  const std::size_t at = text.find(c.find);
  // Fails plainly if a fixture no longer holds the text; replace() at npos would throw.
  ASSERT_NE(at, std::string::npos) << c.find;
  text.replace(at, std::strlen(c.find), c.replace);
  // The name keeps the fixture's ending, so the file still looks like the same kind of statement.
  const std::string statement = dir.File(std::string("bad-") + c.fixture);
  WriteBytes(statement, text);
  // Taken after the statement is written, so that the new file is in both listings.
  const auto files = DirectoryFiles(dir.Path());
  std::vector<std::string> args = {"import", dir.File("HOME.QFN"), statement};
  args.insert(args.end(), c.options.begin(), c.options.end());
  const CliRun run = Cli(args);
  EXPECT_EQ(run.Code, 1) << run.Out;
  const long line = c.lineOf[0] ? LineOf(text, c.lineOf) - c.linesAbove : 0;
  std::string where = "quillfen-cli: " + statement + ":";
  if (c.lineOf[0]) where += std::to_string(line) + ":";
  // Tests for a prefix: rfind from position 0 can match only at the start. The message may go on,
  // as it does with the parser's own words after "does not parse: ".
  EXPECT_EQ(run.Err.rfind(where + " " + c.message, 0), 0u) << run.Err << "expected: " << where << " " << c.message;
  EXPECT_EQ(DirectoryFiles(dir.Path()), files);
}

INSTANTIATE_TEST_SUITE_P(Statements, ImportBadStatement, ::testing::ValuesIn(kBadStatements),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Import, AStatementOfNoOrOfSeveralAccountsIsRefused) {
  TempDir dir;
  WriteAccount(dir, "HOME", JanuaryBalance, JanuaryMonths());
  const std::string text = ReadBytes(Fixture("january-2x.ofx"));
  const std::size_t from = text.find("<STMTTRNRS>"), to = text.find("</STMTTRNRS>") + std::strlen("</STMTTRNRS>");
  // Repeats the whole statement block within one file. Both copies have the same account number,
  // and they still count as two statements that need a choice.
  const std::string twice = text.substr(0, to) + "\n" + text.substr(from, to - from) + text.substr(to);
  WriteBytes(dir.File("two.ofx"), twice);
  const CliRun run = Cli({"import", dir.File("HOME.QFN"), dir.File("two.ofx")});
  EXPECT_EQ(run.Code, 1);
  EXPECT_NE(run.Err.find("holds 2 statements: account 4400123456 (bank 121000248, checking); account 4400123456 (bank "
                         "121000248, checking); choose one with --account ID"),
            std::string::npos)
      << run.Err;
  WriteBytes(dir.File("junk.ofx"), "OFXHEADER:100\r\nthis is not OFX\r\n");
  const CliRun junk = Cli({"import", dir.File("HOME.QFN"), dir.File("junk.ofx")});
  EXPECT_EQ(junk.Code, 1);
  EXPECT_NE(junk.Err.find("junk.ofx"), std::string::npos) << junk.Err;
}

TEST(Import, AStatementLibofxRefusesIsReportedBeforeTheAccountsFaults) {
  // libofx reads the statement while the year is read; its refusal still
  // comes first, whatever the account's own state.
  TempDir dir;
  WriteAccount(dir, "HOME", JanuaryBalance, JanuaryMonths());
  // Gives the account a fault of its own, so the test shows which of the two is reported.
  std::filesystem::remove(dir.File("HOME7.DAT"));
  std::string text = ReadBytes(Fixture("january.ofx"));
  text.replace(text.find("</STMTTRN>"), std::strlen("</STMTTRN>"), "</STMTTRX>");
  WriteBytes(dir.File("bad.ofx"), text);
  const auto files = DirectoryFiles(dir.Path());
  const CliRun run = Cli({"import", dir.File("HOME.QFN"), dir.File("bad.ofx")});
  EXPECT_EQ(run.Code, 1);
  // The text is compared whole, so the missing month must not be mentioned beside the statement's
  // fault.
  EXPECT_EQ(run.Err, "quillfen-cli: " + dir.File("bad.ofx") + ":" + std::to_string(LineOf(text, "</STMTTRX>")) +
                         ": the statement does not parse: end tag for element \"STMTTRX\" which is not open\n");
  EXPECT_EQ(DirectoryFiles(dir.Path()), files);
  // With a sound statement, the missing month is what is wrong.
  const CliRun sound = Cli({"import", dir.File("HOME.QFN"), Fixture("january-2x.ofx")});
  EXPECT_EQ(sound.Code, 1);
  EXPECT_EQ(sound.Err, "quillfen-cli: " + dir.File("HOME7.DAT") + ": no such file\n");
}

TEST(Import, EntriesOfCodePage1252ArePrintedAsUtf8InTheirColumns) {
  TempDir dir;
  Months months;
  // Neither amount occurs in the statement, so both entries end up in the list whose layout is
  // checked.
  months[1] = {{"111", "1/15/24", "Caf\xE9 Ol\xE9", "8.75", "", false}, {"112", "1/16/24", "Bakery", "18.75", "", false}};
  WriteAccount(dir, "HOME", JanuaryBalance, months);
  // In the account each accented letter is one byte and in the output two. The expected lines
  // below fix both the conversion and the padding of the columns.
  const CliRun run = Cli({"import", dir.File("HOME.QFN"), Fixture("january-us.csv"), "--dry-run"});
  ASSERT_EQ(run.Code, 0) << run.Err;
  EXPECT_NE(run.Out.find("Entries the statement does not show (2):\n"
                         "  Month  Number  Date     Amount  Payee\n"
                         "      1  111     1/15/24   -8.75  Caf\xC3\xA9 Ol\xC3\xA9\n"
                         "      1  112     1/16/24  -18.75  Bakery\n"),
            std::string::npos)
      << run.Out;
}

TEST(Import, ALayoutOfItsOwnFromTheOptions) {
  // Tab-separated, no header, ISO days, amount before payee, no check numbers.
  TempDir dir;
  WriteAccount(dir, "HOME", JanuaryBalance, JanuaryMonths());
  WriteBytes(dir.File("bank.tsv"), "2024-01-08\t-12.50\tACME\n2024-01-13\t-45.00\tGROCER\n");
  // A number column of 0 says that the file has none, so matching has to go by amount and date.
  const CliRun run = Cli({"import", dir.File("HOME.QFN"), dir.File("bank.tsv"), "--delimiter", "tab", "--no-header",
                          "--date-format", "%Y-%m-%d", "--date-col", "1", "--amount-col", "2", "--payee-col", "3",
                          "--number-col", "0"});
  ASSERT_EQ(run.Code, 0) << run.Err;
  Months after = JanuaryMonths();
  after[1][0].Cancelled = true;  // 101, 5 days after its entry
  // City Water, 102, is also 45.00, but it is eight days before the line of January 13 and the
  // Grocer entry only one.
  after[1][3].Cancelled = true;  // 103
  for (int m = 0; m <= 12; ++m)
    EXPECT_EQ(ReadBytes(dir.File("HOME" + std::to_string(m) + ".DAT")), MonthBytes(after[m])) << "month " << m;
}

TEST(Import, UsageErrorsOfTheLayoutExitWithTwo) {
  TempDir dir;
  WriteAccount(dir, "HOME", JanuaryBalance, JanuaryMonths());
  // These are faults of the options themselves, whatever the statement holds, and so they exit
  // with 2, where an unreadable statement exits with 1.
  const std::vector<std::vector<std::string>> cases = {
      {"--debit-col", "4"},                      // no credit column
      {"--amount-col", "4", "--debit-col", "5", "--credit-col", "6"},
      {"--date-format", "%d.%m"},
      {"--delimiter", "::"},
      {"--ending-balance", "ten"},
      {"--preset", "eu-split", "--direction-col", "6"},  // a direction beside debit and credit
      {"--amount-col", "Amount", "--no-header"},         // a name without the names
      {"--date-col", "1001"},
      {"--date-col", "0"},
  };
  for (const auto& options : cases) {
    std::vector<std::string> args = {"import", dir.File("HOME.QFN"), Fixture("january-us.csv")};
    args.insert(args.end(), options.begin(), options.end());
    const CliRun run = Cli(args);
    EXPECT_EQ(run.Code, 2) << options[0] << ": " << run.Err;
    EXPECT_FALSE(run.Err.empty());
  }
}



// Adding the lines with no entry: the statements of every form add the
// service charge the same way, byte for byte, with the balance; a second run
// adds nothing; a dry run adds nothing but says what it would.
class AddMissing : public ImportStatement {
 protected:
  // Unlike ticking, adding an entry changes the account file too: its balance has to move with the
  // new entry, so both are checked.
  void ExpectAdded() {
    const Months months = JanuaryMonthsAfterAdding();
    for (int m = 0; m <= 12; ++m)
      EXPECT_EQ(ReadBytes(dir.File("HOME" + std::to_string(m) + ".DAT")), MonthBytes(months[m])) << "month " << m;
    EXPECT_EQ(ReadBytes(dir.File("HOME.QFN")), AccountBytes(JanuaryBalanceAfterAdding));
  }
};

TEST_P(AddMissing, AddsTheServiceChargeTickedAndMovesTheBalance) {
  const CliRun run = Import({"--add-missing"});
  ASSERT_EQ(run.Code, 0) << run.Err;
  ExpectAdded();
  EXPECT_NE(run.Out.find("Entries added, ticked (1):"), std::string::npos) << run.Out;
  EXPECT_EQ(LinesWith(run.Out, {"1/31/24", "-5.00", "SERVICE CHARGE"}), 1) << run.Out;
  EXPECT_NE(run.Out.find("Ticked 6 entries and added 1 entry in months 0, 1, 2."), std::string::npos) << run.Out;
  // 2110.67 less the charge of 5.00 is 2105.67, which is what the statement leaves after the
  // outstanding checks, so the difference goes to 0.00.
  EXPECT_EQ(Figure(run.Out, "Your balance is"), "2105.67") << run.Out;
  EXPECT_EQ(Figure(run.Out, "Difference"), "0.00") << run.Out;
}

TEST_P(AddMissing, ASecondImportMatchesTheAddedEntryAndChangesNothing) {
  ASSERT_EQ(Import({"--add-missing"}).Code, 0);
  // Taken after the first import, since this is the state the second one must keep.
  const auto files = DirectoryFiles(dir.Path());
  const CliRun again = Import({"--add-missing"});
  ASSERT_EQ(again.Code, 0) << again.Err;
  EXPECT_EQ(DirectoryFiles(dir.Path()), files);
  EXPECT_NE(again.Out.find("Statement lines with no entry (0):"), std::string::npos) << again.Out;
  // The charge was added already ticked, so the second run finds it as a cleared entry and does
  // not add it again.
  EXPECT_EQ(LinesWith(again.Out, {"SERVICE CHARGE", "already cleared"}), 1) << again.Out;
  EXPECT_NE(again.Out.find("Nothing to tick; no file was changed."), std::string::npos) << again.Out;
}

TEST_P(AddMissing, ADryRunSaysWhatItWouldAddAndChangesNothing) {
  const auto files = DirectoryFiles(dir.Path());
  const CliRun run = Import({"--add-missing", "--dry-run"});
  ASSERT_EQ(run.Code, 0) << run.Err;
  EXPECT_EQ(DirectoryFiles(dir.Path()), files);
  EXPECT_NE(run.Out.find("Entries to add, ticked (1):"), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("Would tick 6 entries and add 1 entry in months 0, 1, 2 (dry run"), std::string::npos)
      << run.Out;
  // The reconciliation of a dry run counts the entry that would be added, though no file holds it.
  EXPECT_EQ(Figure(run.Out, "Difference"), "0.00") << run.Out;
}

INSTANTIATE_TEST_SUITE_P(January, AddMissing, ::testing::ValuesIn(kStatements),
                         [](const auto& info) { return std::string(info.param.name); });

// The line of the service charge in each statement file.
long ServiceChargeLine(const std::string& out) {
  // The inner search finds the heading first, so a mention of the charge earlier in the output is
  // passed over.
  const std::size_t at = out.find("SERVICE CHARGE", out.find("Statement lines with no entry"));
  const std::size_t start = out.rfind('\n', at) + 1;
  // stol skips the padding before the number and stops at the first character after it that is no
  // digit.
  return std::stol(out.substr(start, at - start));
}

TEST(AddLines, TheLineNamedIsAddedAndALineWithAnEntryOrNoneIsRefusedWithNothingChanged) {
  TempDir dir;
  WriteAccount(dir, "HOME", JanuaryBalance, JanuaryMonths());
  const std::string csv = Fixture("january-us.csv");
  const std::vector<std::string> base = {"import", dir.File("HOME.QFN"), csv, "--ending-balance", "2345.67"};
  // Copies the base arguments at each call, so the options of one run do not leak into the next.
  const auto with = [&](std::vector<std::string> extra) {
    std::vector<std::string> args = base;
    args.insert(args.end(), extra.begin(), extra.end());
    return Cli(args);
  };
  const CliRun dry = with({"--dry-run"});
  ASSERT_EQ(dry.Code, 0) << dry.Err;
  const long charge = ServiceChargeLine(dry.Out);
  EXPECT_EQ(charge, 8) << "the CSV's header is its line 1";
  const auto files = DirectoryFiles(dir.Path());
  const struct {
    const char* name;
    std::string line;
    std::string message;
  } refused[] = {
      {"a line with an entry", "5", csv + ":5: this line has an entry already"},
      {"no transaction's line", "1", csv + ":1: no transaction stands at this line"},
      {"past the end", "40", csv + ":40: no transaction stands at this line"},
  };
  for (const auto& c : refused) {
    // The charge's line is valid and comes first. The unchanged files show that one refused line
    // stops the whole import, ticks included.
    const CliRun run = with({"--add", std::to_string(charge), c.line});
    EXPECT_EQ(run.Code, 1) << c.name;
    EXPECT_NE(run.Err.find(c.message), std::string::npos) << c.name << ": " << run.Err;
    EXPECT_EQ(DirectoryFiles(dir.Path()), files) << c.name;
  }
  const CliRun run = with({"--add", std::to_string(charge)});
  ASSERT_EQ(run.Code, 0) << run.Err;
  // Naming the only line without an entry must give the same bytes as --add-missing.
  Months months = JanuaryMonthsAfterAdding();
  for (int m = 0; m <= 12; ++m)
    EXPECT_EQ(ReadBytes(dir.File("HOME" + std::to_string(m) + ".DAT")), MonthBytes(months[m])) << "month " << m;
  EXPECT_EQ(ReadBytes(dir.File("HOME.QFN")), AccountBytes(JanuaryBalanceAfterAdding));
}

// How a line becomes an entry: its number, its month (December of the year
// before is month 0's), its texts cut to the fields and in code page 1252;
// a line outside the year or too large is reported and not added.
TEST(AddLines, EachLineBecomesTheEntryOfItsKindAndMonth) {
  TempDir dir;
  WriteAccount(dir, "HOME", JanuaryBalance, JanuaryMonths());
  const std::string csv = dir.File("lines.csv");
  WriteBytes(csv,
             "Date,Check Number,Description,Amount\n"
             "03/04/2024,0123,PLUMBER,-80.10\n"
             "12/30/2023,,INTEREST,0.42\n"
             "06/01/2024,12345,A VERY LONG DESCRIPTION OF THIRTY-FIVE,-1.00\n"
             "07/02/2024,9999,CAF\xC3\x89 \xE2\x82\xAC,-2.00\n"
             "01/05/2025,,NEXT YEAR,-3.00\n"
             "11/11/2024,,HUGE,-100000.00\n");
  const CliRun run = Cli({"import", dir.File("HOME.QFN"), csv, "--add-missing", "--year", "2024"});
  // Lines that cannot be added do not fail the import: the others are added and the exit code is
  // 0.
  ASSERT_EQ(run.Code, 0) << run.Err;
  Months months = JanuaryMonths();
  // A check number that fits is kept as the statement writes it, leading zero included.
  months[3].push_back({"0123", "3/4/24", "PLUMBER", "80.10", "", true});
  // Money coming in has no check number and gets the register's 9999 for a deposit. The day in
  // December 2023 puts it in month 0.
  months[0].push_back({"9999", "12/30/23", "INTEREST", "0.42", "", true});
  // The five-digit 12345 is dropped rather than cut, and the description is cut to its first 30
  // characters.
  months[6].push_back({"", "6/1/24", "A VERY LONG DESCRIPTION OF THI", "1.00", "", true});
  // 9999 would turn a withdrawal into a deposit, so the number is left empty. The three-byte euro
  // sign becomes the single byte 80 and the two-byte accented letter becomes C9.
  months[7].push_back({"", "7/2/24", "CAF\xC9 \x80", "2.00", "", true});
  for (int m = 0; m <= 12; ++m)
    EXPECT_EQ(ReadBytes(dir.File("HOME" + std::to_string(m) + ".DAT")), MonthBytes(months[m])) << "month " << m;
  // 2110.67 - 80.10 + 0.42 - 1.00 - 2.00
  EXPECT_EQ(ReadBytes(dir.File("HOME.QFN")), AccountBytes("202799"));
  EXPECT_NE(run.Out.find("Lines not added (2):"), std::string::npos) << run.Out;
  EXPECT_EQ(LinesWith(run.Out, {"6", "2025-01-05, outside the register's year 2024"}), 1) << run.Out;
  EXPECT_EQ(LinesWith(run.Out, {"7", "more than an entry holds"}), 1) << run.Out;
}

}  // namespace
