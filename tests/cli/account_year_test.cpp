// The account's files as the command reads them: what the program would
// read otherwise than its bytes say is refused with the file and the line,
// and an import then touches no file.
#include <gtest/gtest.h>

#include "cli/account_year.h"
#include "tests/cli/cli_support.h"

namespace {

using namespace clitest;

// Damages one file of an otherwise good January account for each table row, then checks the
// refusal twice: ReadAccountYear has to fill in the expected Problem, and the import command has
// to fail naming the same place. A row carries the replacement bytes and the text expected for
// them, so a new kind of damage needs a row and no new code. The plain tests after the table cover
// absent files, the fields read from good files, and LF line ends. Each test writes its account
// into its own TempDir, so none depends on another's files.
struct Malformed {
  const char* name;
  const char* file;    // replaced in the January account
  // A string with its own length, because one row holds a NUL byte, at which a plain C string
  // would end.
  std::string bytes;
  const char* where;   // "HOME3.DAT:5"
  const char* message;
};

const std::string kEntry = "110\r\n3/1/24\r\nDentist\r\n80.00\r\n\r\n0\r\n";

const Malformed kMalformed[] = {
    {"CountNotANumber", "HOME3.DAT", "one\r\n" + kEntry, "HOME3.DAT:1", "the count \"one\" is not a number of entries (0 to 32767)"},
    {"NegativeCount", "HOME3.DAT", "-1\r\n", "HOME3.DAT:1", "the count \"-1\" is not a number of entries (0 to 32767)"},
    {"CountBeyondAMonth", "HOME3.DAT", "32768\r\n", "HOME3.DAT:1",
     "the count \"32768\" is not a number of entries (0 to 32767)"},
    {"CountBeyondTheEntries", "HOME3.DAT", "2\r\n" + kEntry, "HOME3.DAT:7",
     "the count line says 2 entries, but the file ends within entry 2"},
    {"LinesAfterTheEntries", "HOME3.DAT", "1\r\n" + kEntry + "extra\r\n", "HOME3.DAT:8",
     "more lines than the 1 entries the count line says"},
    {"PayeeLongerThanItsField", "HOME3.DAT", "1\r\n110\r\n3/1/24\r\n" + std::string(31, 'P') + "\r\n80.00\r\n\r\n0\r\n",
     "HOME3.DAT:4", "the payee has 31 characters; a month file holds at most 30"},
    {"NumberLongerThanItsField", "HOME3.DAT", "1\r\n11000\r\n3/1/24\r\nDentist\r\n80.00\r\n\r\n0\r\n", "HOME3.DAT:2",
     "the number has 5 characters; a month file holds at most 4"},
    {"FlagOtherThanZeroOrOne", "HOME3.DAT", "1\r\n110\r\n3/1/24\r\nDentist\r\n80.00\r\n\r\n2\r\n", "HOME3.DAT:7",
     "the cancelled flag \"2\" is not 0 or 1"},
    {"EmptyFlag", "HOME3.DAT", "1\r\n110\r\n3/1/24\r\nDentist\r\n80.00\r\n\r\n\r\n", "HOME3.DAT:7",
     "the cancelled flag \"\" is not 0 or 1"},
    {"AmountWithAComma", "HOME3.DAT", "1\r\n110\r\n3/1/24\r\nDentist\r\n80,00\r\n\r\n0\r\n", "HOME3.DAT:5",
     "the amount \"80,00\" is not digits and a point"},
    {"CrWithoutLf", "HOME3.DAT", "1\r\n110\r\n3/1/24\rX\r\nDentist\r\n80.00\r\n\r\n0\r\n", "HOME3.DAT:3",
     "a CR without its LF"},
    {"NulByteInAPayee", "HOME3.DAT", std::string("1\r\n110\r\n3/1/24\r\nDen\0tist\r\n80.00\r\n\r\n0\r\n", 38),
     "HOME3.DAT:4", "a NUL byte, where the program's text of the line ends"},
    {"NoLineEndAtTheEnd", "HOME3.DAT", "1\r\n" + kEntry.substr(0, kEntry.size() - 2), "HOME3.DAT:7",
     "the last line has no line end (CR LF)"},
    {"EmptyMonthFile", "HOME3.DAT", "", "HOME3.DAT", "is empty; a month file starts with its count line"},
    {"BalanceNotANumber", "HOME.QFN", AccountBytes("12a"), "HOME.QFN:4", "the balance \"12a\" is not a number"},
    {"BalanceBeyond32Bits", "HOME.QFN", AccountBytes("2147483648"), "HOME.QFN:4",
     "the balance 2147483648 is beyond the program's 32-bit cents"},
    {"AccountFileOfThreeLines", "HOME.QFN", "Jane Doe\r\n1 Main St\r\n250.00\r\n", "HOME.QFN",
     "holds 3 lines; an account file has four"},
};

class MalformedAccount : public ::testing::TestWithParam<Malformed> {};

TEST_P(MalformedAccount, IsRefusedWithFileAndLineAndNothingIsTouched) {
  const Malformed& c = GetParam();
  TempDir dir;
  WriteAccount(dir, "HOME", JanuaryBalance, JanuaryMonths());
  WriteBytes(dir.File(c.file), c.bytes);
  AccountYear year;
  Problem problem;
  EXPECT_FALSE(ReadAccountYear(dir.File("HOME.QFN"), year, problem));
  EXPECT_EQ(Describe(problem), dir.File(c.where) + ": " + c.message);
  // Taken after the damage is done, so that the comparison at the end sees only what the import
  // does, in names as well as bytes.
  const auto files = DirectoryFiles(dir.Path());
  const CliRun run = Cli({"import", dir.File("HOME.QFN"), Fixture("january.ofx")});
  EXPECT_EQ(run.Code, 1);
  EXPECT_EQ(run.Err.rfind("quillfen-cli: " + dir.File(c.where) + ": ", 0), 0u) << run.Err;
  EXPECT_EQ(DirectoryFiles(dir.Path()), files);
}

INSTANTIATE_TEST_SUITE_P(Files, MalformedAccount, ::testing::ValuesIn(kMalformed),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AccountYear, AMissingMonthFileIsNamed) {
  TempDir dir;
  WriteAccount(dir, "HOME", JanuaryBalance, JanuaryMonths());
  // Month 7 has no entries, yet its file is still required: an empty month is a file with a count
  // of 0.
  std::filesystem::remove(dir.File("HOME7.DAT"));
  AccountYear year;
  Problem problem;
  EXPECT_FALSE(ReadAccountYear(dir.File("HOME.QFN"), year, problem));
  EXPECT_EQ(Describe(problem), dir.File("HOME7.DAT") + ": no such file");
  EXPECT_FALSE(ReadAccountYear(dir.File("NONE.QFN"), year, problem));
  EXPECT_EQ(Describe(problem), dir.File("NONE.QFN") + ": no such file");
  EXPECT_FALSE(ReadAccountYear(dir.File("HOME"), year, problem));
  EXPECT_NE(problem.Text.find("not an account file"), std::string::npos);
}

TEST(AccountYear, EntriesWithWhereTheyStandAndWhatTheyMean) {
  TempDir dir;
  WriteAccount(dir, "HOME", "-1234", JanuaryMonths());
  AccountYear year;
  Problem problem;
  // The lower-case name has to find the file written as HOME.QFN, even where the file system tells
  // case apart.
  ASSERT_TRUE(ReadAccountYear(dir.File("home.qfn"), year, problem)) << Describe(problem);
  EXPECT_EQ(year.Balance, -1234);
  EXPECT_EQ(year.Holder, "Jane Doe");
  ASSERT_EQ(year.Entries.size(), 12u);
  const YearEntry& deposit = year.Entries[2];  // month 1's second entry
  EXPECT_EQ(deposit.Month, 1);
  EXPECT_EQ(deposit.Index, 1);
  EXPECT_EQ(deposit.Line, 8);
  EXPECT_TRUE(deposit.Deposit);
  EXPECT_EQ(deposit.SignedCents(), 150000);
  EXPECT_EQ(ReadBytes(dir.File("HOME1.DAT")).substr(deposit.FlagOffset, 3), "0\r\n");
  EXPECT_EQ(deposit.Payee(), "Payroll");
  EXPECT_EQ(deposit.Memo(), "");
  EXPECT_EQ(year.Entries[1].Memo(), "nails");
  EXPECT_EQ(year.Entries[1].Amount(), "12.50");
  EXPECT_EQ(year.Entries[1].Number(), "101");
  EXPECT_EQ(year.Entries[5].SignedCents(), -4000);
  EXPECT_TRUE(year.Entries[5].Cancelled);
}

TEST(AccountYear, LinesEndedByLfAloneReadAsTheProgramReadsThem) {
  TempDir dir;
  WriteAccount(dir, "HOME", JanuaryBalance, JanuaryMonths());
  WriteBytes(dir.File("HOME3.DAT"), "1\n110\n3/1/24\nDentist\n80.00\n\n0\n");
  AccountYear year;
  Problem problem;
  ASSERT_TRUE(ReadAccountYear(dir.File("HOME.QFN"), year, problem)) << Describe(problem);
  EXPECT_EQ(year.Entries.back().Payee(), "Dentist");
}

}  // namespace
