// Month files: the exact bytes written, reading well-formed and malformed
// files into the check list, and saves that fail without losing a file.
#include "data/month_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "data/open_account_state.h"
#include "platform/file_set.h"
#include "platform/files.h"
#include "tests/data/data_test_support.h"

namespace {

using qftest::ReadBytes;
using qftest::WriteBytes;

// Builds one entry and links it at the end of the global check list. Each field is cut to its
// array's size, not to the shorter limit the month reader keeps, so callers must pass texts that
// already fit if they expect them back unchanged. The returned pointer stays linked in the list: a
// test may alter the entry through it but must not delete it.
CheckRec* AddCheck(const char* number, const char* date, const char* payee, const char* amount, const char* memo,
                   bool cancelled) {
  CheckRec* c = new CheckRec{};
  std::snprintf(c->Number, sizeof c->Number, "%s", number);
  std::snprintf(c->Date, sizeof c->Date, "%s", date);
  std::snprintf(c->Payee, sizeof c->Payee, "%s", payee);
  std::snprintf(c->Amount, sizeof c->Amount, "%s", amount);
  std::snprintf(c->Memo, sizeof c->Memo, "%s", memo);
  c->Cancelled = cancelled;
  AppendCheck(c);
  return c;
}

// Counts by walking the Next links, independently of CheckCount, so a test can catch the two
// drifting apart.
int ListLength() {
  int n = 0;
  for (const CheckRec* c = CheckHead; c != nullptr; c = c->Next) ++n;
  return n;
}

// The code under test works on global state: the check list, the balance, the paths and the saved
// flag. Every test therefore starts and ends with ResetGlobals and has its own temporary directory
// for the month and account files.
class MonthFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobals();
    // Save takes the account file's place from this global, so a test that wants the account side
    // to fail points it elsewhere before saving.
    std::snprintf(AccountPath, sizeof AccountPath, "%s", (dir / "HOME.QFN").c_str());
    std::strcpy(NameLine, "Jane Doe");
    std::strcpy(StreetLine, "1 Main St");
    std::strcpy(CityLine, "Springfield IL 62701");
  }
  void TearDown() override {
    ResetGlobals();
  }

  // Loads a month file with these bytes into the (emptied) check list.
  bool Load(const std::string& bytes) {
    WriteBytes(dir / "in.dat", bytes);
    ClearCheckList();
    // The file was written as in.dat and is opened as IN.DAT, so every load also depends on the
    // open finding a name whatever its case.
    HFILE f = _lopen((dir / "IN.DAT").c_str(), OF_READ);
    EXPECT_NE(f, HFILE_ERROR);
    // Any result but Complete becomes false. The reader leaves the handle open, and closing it is
    // the caller's job.
    const bool read = ReadMonthFile(f) == MonthLoad::Complete;
    _lclose(f);
    return read;
  }

  // Sets MonthPath on every call, so a test that needs another month path has to call
  // SaveMonthAndAccount itself.
  bool Save() {
    std::snprintf(MonthPath, sizeof MonthPath, "%s", (dir / "home1.dat").c_str());
    return SaveMonthAndAccount(MonthPath, MonthHandle);
  }

  qftest::TempDir dir;
};

TEST_F(MonthFileTest, SavingAnEmptyMonthWritesThreeBytes) {
  MonthSaved = false;
  EXPECT_TRUE(Save());
  EXPECT_EQ(ReadBytes(dir / "home1.dat"), "0\r\n");
  EXPECT_TRUE(MonthSaved);
}

// The 34 bytes are the count line (3), then 101 (5), 1/2/92 (8), ACME (6), 12.50 (7), the empty
// memo (2) and the flag (3), each with its CR LF. The same save also writes the account file and
// refreshes BalanceText.
TEST_F(MonthFileTest, SavingOneEntryWritesTheDesignedBytes) {
  AddCheck("101", "1/2/92", "ACME", "12.50", "", false);
  Balance = -1234;
  EXPECT_TRUE(Save());
  EXPECT_EQ(ReadBytes(dir / "home1.dat"), ReadBytes(qftest::FixturePath("data/one_entry.dat")));
  EXPECT_EQ(ReadBytes(dir / "home1.dat").size(), 34u);
  EXPECT_EQ(ReadBytes(dir / "HOME.QFN"), ReadBytes(qftest::FixturePath("data/jane_doe.qfn")));
  EXPECT_STREQ(BalanceText, "-1234");
}

TEST_F(MonthFileTest, ReadingTheFixtureGivesItsEntry) {
  ASSERT_TRUE(Load(ReadBytes(qftest::FixturePath("data/one_entry.dat"))));
  ASSERT_EQ(CheckCount, 1);
  ASSERT_EQ(ListLength(), 1);
  EXPECT_STREQ(CountText, "1");
  EXPECT_STREQ(CheckHead->Number, "101");
  EXPECT_STREQ(CheckHead->Date, "1/2/92");
  EXPECT_STREQ(CheckHead->Payee, "ACME");
  EXPECT_STREQ(CheckHead->Amount, "12.50");
  EXPECT_STREQ(CheckHead->Memo, "");
  EXPECT_FALSE(CheckHead->Cancelled);
  EXPECT_EQ(CheckTail, CheckHead);
}

TEST_F(MonthFileTest, EveryFieldAtItsLongestSurvivesARoundTrip) {
  // The memo starts with a byte above 0x7F, which is negative where char is signed, and together
  // with its 29 letters fills the 30 characters exactly.
  const std::string payee(30, 'P'), memo = "\xE9" + std::string(29, 'm');
  AddCheck("9999", "12/31/99", payee.c_str(), "99999.99", memo.c_str(), true);
  AddCheck("1234", "01/01/00", "", "0.01", "", false);
  // Empty fields must still take up a line each, or the later ones would shift. The memo of 30
  // spaces shows that blanks are not trimmed on the way out or back.
  AddCheck("", "", "x", "", std::string(30, ' ').c_str(), true);
  ASSERT_TRUE(Save());
  const std::string saved = ReadBytes(dir / "home1.dat");
  ClearCheckList();
  ASSERT_TRUE(Load(saved));
  ASSERT_EQ(CheckCount, 3);
  const CheckRec* c = CheckHead;
  EXPECT_STREQ(c->Number, "9999");
  EXPECT_STREQ(c->Date, "12/31/99");
  EXPECT_EQ(std::string(c->Payee), payee);
  EXPECT_STREQ(c->Amount, "99999.99");
  EXPECT_EQ(std::string(c->Memo), memo);
  EXPECT_TRUE(c->Cancelled);
  c = c->Next;
  EXPECT_STREQ(c->Number, "1234");
  EXPECT_FALSE(c->Cancelled);
  c = c->Next;
  EXPECT_STREQ(c->Payee, "x");
  EXPECT_EQ(std::string(c->Memo), std::string(30, ' '));
  EXPECT_TRUE(c->Cancelled);
  ASSERT_TRUE(Save());
  EXPECT_EQ(ReadBytes(dir / "home1.dat"), saved) << "a second save writes the same bytes";
}

TEST_F(MonthFileTest, TheFlagLineSetsCancelledOnlyForALeadingOne) {
  struct Case {
    const char* flag;
    bool cancelled;
  };
  // Only the first character decides: "10" counts as set, while "01" and " 1" do not, because
  // neither zeros nor spaces are skipped.
  const Case cases[] = {{"1", true}, {"0", false}, {"", false}, {"x", false}, {"10", true}, {"01", false}, {" 1", false}};
  for (const auto& c : cases) {
    ASSERT_TRUE(Load(std::string("1\r\n1\r\nd\r\np\r\n1.00\r\nm\r\n") + c.flag + "\r\n"));
    ASSERT_EQ(CheckCount, 1);
    EXPECT_EQ(CheckHead->Cancelled, c.cancelled) << "flag \"" << c.flag << "\"";
  }
}

// Six lines of an entry with this number.
std::string Entry(int number) { return std::to_string(number) + "\r\n1/1\r\nPayee\r\n1.00\r\nMemo\r\n0\r\n"; }

// Numbers run from 1, so the last entry carries n itself, cut to the field when it has more than
// four digits.
std::string Entries(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += Entry(i);
  return s;
}

TEST_F(MonthFileTest, TheCountLineGivesAtMostTheEntriesTheFileHolds) {
  struct Case {
    const char* count;
    int entriesInFile;
    int expected;
    bool loads;  // a count over what a month holds, or not a number, loads nothing
  };
  // A leading space or plus is accepted, but anything after the digits, even a space, makes the
  // line no number. 32767 loads the three entries present, while 32768 is refused although the
  // file holds only three: the count line alone decides.
  const Case cases[] = {
      {"2", 2, 2, true},          {" 2", 2, 2, true},    {"+2", 2, 2, true},     {"0", 2, 0, true},
      {"1", 3, 1, true},          {"5", 2, 2, true},     {"32767", 3, 3, true},  {"32768", 3, 0, false},
      {"99999", 3, 0, false},     {"999999999999999999999999999999", 2, 0, false},
      // Not a number: not a month, whatever follows.
      {"-3", 2, 0, false},        {"abc", 2, 0, false},  {"", 2, 0, false},      {"2x", 2, 0, false},
      {"2 ", 2, 0, false},        {"+", 2, 0, false},    {"-99999999999", 1, 0, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Load(std::string(c.count) + "\r\n" + Entries(c.entriesInFile)), c.loads) << "count \"" << c.count << "\"";
    EXPECT_EQ(CheckCount, c.expected) << "count \"" << c.count << "\"";
    EXPECT_EQ(ListLength(), CheckCount);
    // The count's text is kept as read, even when the month is refused.
    EXPECT_STREQ(CountText, c.count);
  }
}

TEST_F(MonthFileTest, ALongCountLineIsCutToItsLimit) {
  // The line is 40 characters long and the limit is 30, which leaves 29 spaces and the 2. Uncut it
  // would read 29999999999 and the month would be refused.
  ASSERT_TRUE(Load(std::string(29, ' ') + "2" + std::string(10, '9') + "\r\n" + Entries(2)));
  EXPECT_EQ(std::string(CountText), std::string(29, ' ') + "2");
  EXPECT_EQ(CheckCount, 2);
}

// Loading part of an over-full month and saving it back would drop the rest.
TEST_F(MonthFileTest, AMonthOfMoreThan32767EntriesIsNotLoaded) {
  ASSERT_TRUE(Load("32767\r\n" + Entries(32767)));
  EXPECT_EQ(CheckCount, MaxMonthEntries);
  EXPECT_STREQ(CheckTail->Number, "3276") << "number 32767 cut to its four characters";
  EXPECT_FALSE(Load("40000\r\n" + Entries(40000)));
  EXPECT_EQ(CheckCount, 0);
  EXPECT_EQ(ListLength(), 0);
  EXPECT_STREQ(CountText, "40000");
}

TEST_F(MonthFileTest, ARecordCutShortByTheEndOfTheFileKeepsWhatItHas) {
  // The count promises three records. The second ends inside its payee and is kept with its
  // remaining fields empty; the third has no bytes at all and adds no entry.
  ASSERT_TRUE(Load("3\r\n" + Entry(7) + "8\r\n2/2\r\nShort"));
  ASSERT_EQ(CheckCount, 2);
  EXPECT_EQ(ListLength(), 2);
  EXPECT_STREQ(CheckHead->Number, "7");
  EXPECT_STREQ(CheckTail->Number, "8");
  EXPECT_STREQ(CheckTail->Payee, "Short");
  EXPECT_STREQ(CheckTail->Amount, "");
  EXPECT_FALSE(CheckTail->Cancelled);
}

// The reader keeps 4, 8, 30, 8 and 30 characters of the five text fields and skips the rest of
// each line up to its CR. Without that skip the leftover "56" of the first line would be taken for
// the date.
TEST_F(MonthFileTest, OverlongFieldsAreCutAndTheNextFieldStaysInStep) {
  const std::string bytes = "1\r\n123456\r\n1/2/1992xx\r\n" + std::string(40, 'P') + "\r\n123456.78\r\n" +
                            std::string(35, 'M') + "\r\n1\r\n";
  ASSERT_TRUE(Load(bytes));
  ASSERT_EQ(CheckCount, 1);
  EXPECT_STREQ(CheckHead->Number, "1234");
  EXPECT_STREQ(CheckHead->Date, "1/2/1992");
  EXPECT_EQ(std::string(CheckHead->Payee), std::string(30, 'P'));
  EXPECT_STREQ(CheckHead->Amount, "123456.7");
  EXPECT_EQ(std::string(CheckHead->Memo), std::string(30, 'M'));
  EXPECT_TRUE(CheckHead->Cancelled);
}

TEST_F(MonthFileTest, ALoneLfAndACrWithoutLfStayWithinTheirFields) {
  // An LF without a CR before it is ordinary text, so "10", LF, "1" fills the four characters of
  // the number. The CR after d ends the date and takes the X with it, so the payee begins at p.
  ASSERT_TRUE(Load("1\r\n10\n1\r\nd\rXp\r\n1.00\r\nm\r\n1\r\n"));
  ASSERT_EQ(CheckCount, 1);
  EXPECT_STREQ(CheckHead->Number, "10\n1");
  EXPECT_STREQ(CheckHead->Date, "d");
  EXPECT_STREQ(CheckHead->Payee, "p") << "the byte after CR is dropped even when it is not LF";
  EXPECT_TRUE(CheckHead->Cancelled);
}

TEST_F(MonthFileTest, BinaryBytesAreReadAsText) {
  std::string bytes = "2\r\n";
  // Twelve lines make two records of six. No flag line starts with a 1, and 0xFF must come through
  // as a character, not as an end of file.
  for (int i = 0; i < 12; ++i) bytes += std::string("\x80\xFF\x01\x7F", 4) + "\r\n";
  ASSERT_TRUE(Load(bytes));
  EXPECT_EQ(CheckCount, 2);
  EXPECT_EQ(std::string(CheckHead->Payee), std::string("\x80\xFF\x01\x7F", 4));
}

// The balance on disk counts exactly the entries on disk: the month and the
// account file are saved together or not at all.
TEST_F(MonthFileTest, ASaveThatCannotCreateTheMonthLeavesTheAccountFileAsItWas) {
  WriteBytes(dir / "HOME.QFN", "Jane Doe\r\n1 Main St\r\nSpringfield IL 62701\r\n100\r\n");
  AddCheck("101", "1/2/92", "ACME", "12.50", "", false);
  MonthSaved = false;
  // Differs from the 100 on disk, so an account file written before the month failed would show up
  // in the comparison.
  Balance = 25000;
  std::snprintf(MonthPath, sizeof MonthPath, "%s", (dir / "missing/home1.dat").c_str());
  EXPECT_FALSE(SaveMonthAndAccount(MonthPath, MonthHandle));
  EXPECT_FALSE(MonthSaved);
  EXPECT_EQ(ReadBytes(dir / "HOME.QFN"), "Jane Doe\r\n1 Main St\r\nSpringfield IL 62701\r\n100\r\n");
  // The listing also proves that no half-written or temporary file stays behind.
  EXPECT_EQ(qftest::Listing(dir.Path()), "HOME.QFN\n");
}

// The reverse case: the month could be written but the account file's directory does not exist.
// The check list is empty here, so a month that got through would read "0" instead of entry 5.
TEST_F(MonthFileTest, ASaveWhoseAccountFileFailsLeavesTheMonthAsItWas) {
  WriteBytes(dir / "home1.dat", "1\r\n" + Entry(5));
  MonthSaved = false;
  std::snprintf(AccountPath, sizeof AccountPath, "%s", (dir / "missing/home.qfn").c_str());
  EXPECT_FALSE(Save());
  EXPECT_FALSE(MonthSaved);
  EXPECT_EQ(ReadBytes(dir / "home1.dat"), "1\r\n" + Entry(5));
  EXPECT_EQ(qftest::Listing(dir.Path()), "home1.dat\n");
}

TEST_F(MonthFileTest, FieldsWithoutTerminatorAreWrittenOnlyToTheirRoom) {
  CheckRec* c = AddCheck("1", "d", "p", "1.00", "m", false);
  // Overwrites the terminator too, so a writer that looked for one would run on into the
  // neighbouring field.
  std::memset(c->Number, '7', sizeof c->Number);
  ASSERT_TRUE(Save());
  EXPECT_EQ(ReadBytes(dir / "home1.dat"), "1\r\n7777777\r\nd\r\np\r\n1.00\r\nm\r\n0\r\n");
}

TEST_F(MonthFileTest, EmptyMonthFilesForANewAccount) {
  const std::string base = dir / "HOME";
  FileSet files("New Account", (dir / "HOME.qfn").c_str());
  ASSERT_TRUE(CreateEmptyMonthFiles(base.c_str(), files));
  ASSERT_TRUE(files.Commit());
  // A set puts the names in text order, where HOME10.DAT comes before HOME2.DAT, to match the
  // listing. HOME.qfn is absent because naming it to the FileSet does not create it.
  std::set<std::string> expected;
  for (int n = 0; n <= 12; ++n) {
    EXPECT_EQ(ReadBytes(base + std::to_string(n) + ".DAT"), "0\r\n") << n;
    expected.insert("HOME" + std::to_string(n) + ".DAT\n");
  }
  std::string listing;
  for (const auto& name : expected) listing += name;
  EXPECT_EQ(qftest::Listing(dir.Path()), listing);
}

TEST_F(MonthFileTest, AMonthFileThatCannotBeMadeLeavesNoneMade) {
  std::filesystem::create_directory(dir / "home5.dat");  // a directory stands in its place
  const std::string base = dir / "home";
  {
    // The inner scope ends the uncommitted FileSet before the directory is listed, so whatever it
    // had prepared for the other months must be gone by then.
    FileSet files("New Account", (dir / "home.qfn").c_str());
    EXPECT_FALSE(CreateEmptyMonthFiles(base.c_str(), files));
  }
  EXPECT_EQ(qftest::Listing(dir.Path()), "home5.dat\n") << "only the directory that stood in the way";
}

TEST_F(MonthFileTest, RecordsReadAndWrittenOneByOne) {
  HFILE out = _lcreat((dir / "temp.dat").c_str(), 0);
  MonthFileRecord r{};
  std::strcpy(r.Number, "9999");
  std::strcpy(r.Date, "12/31/99");
  std::strcpy(r.Payee, "Salary");
  std::strcpy(r.Amount, "100.00");
  std::strcpy(r.Memo, "");
  std::strcpy(r.Flag, "0");
  ASSERT_TRUE(WriteMonthFileRecord(out, r));
  ASSERT_EQ(_lclose(out), 0);
  EXPECT_EQ(ReadBytes(dir / "temp.dat"), "9999\r\n12/31/99\r\nSalary\r\n100.00\r\n\r\n0\r\n");

  // The count line says 12 though one record follows: ReadCountLine only returns the number and
  // leaves the handle at the first record, without comparing it to what the file holds.
  WriteBytes(dir / "m.dat", " 12\r\n" + ReadBytes(dir / "temp.dat"));
  HFILE in = _lopen((dir / "m.dat").c_str(), OF_READ);
  EXPECT_EQ(ReadCountLine(in), 12);
  MonthFileRecord back{};
  ReadMonthFileRecord(in, back);
  EXPECT_STREQ(back.Number, "9999");
  EXPECT_STREQ(back.Amount, "100.00");
  EXPECT_STREQ(back.Flag, "0");
  _lclose(in);
  // The line is 35 characters long, so a limit of 80 reaches the closing 12 while the default of
  // 30 sees zeros only.
  const std::string longCount = std::string(33, '0') + "12\r\n";
  WriteBytes(dir / "long.dat", longCount);
  in = _lopen((dir / "long.dat").c_str(), OF_READ);
  EXPECT_EQ(ReadCountLine(in, 80), 12) << "the caller's limit holds, beyond the month reader's 30";
  _lclose(in);
  in = _lopen((dir / "long.dat").c_str(), OF_READ);
  EXPECT_EQ(ReadCountLine(in), 0) << "cut to 30 zeros";
  _lclose(in);
  WriteBytes(dir / "n.dat", "x7\r\n");
  in = _lopen((dir / "n.dat").c_str(), OF_READ);
  // A line that is not a number gives 0 here, the same as a true zero, so a caller that must tell
  // them apart cannot rely on this result.
  EXPECT_EQ(ReadCountLine(in), 0);
  _lclose(in);
}

}  // namespace
