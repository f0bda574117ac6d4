// The account's files as users meet them outside the program: names that
// collide with another account's, LF-only files, over-full months, files
// that cannot be read or written, leftovers of a crash; each through the
// running program, with the files checked afterwards.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "data/month_file_pass.h"
#include "platform/file_calls.h"
#include "tests/app/app_session.h"
#include "tests/support/account_files.h"
#include "tests/support/unprivileged.h"

namespace qftest {
namespace {

using platform::calls::Kind;

// The file dialog gives the chosen path in lower case.
std::string Lower(std::string path) {
  for (char& c : path) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return path;
}

void ConfirmNewYear(ScriptedUser& user, const std::string& account) {
  user.ExpectBox("Are you sure you want to start a new year?", "Verify", IDYES)
      .ExpectBox("Did you backup your data files?", "Verify", IDYES)
      .ExpectBox("This function will delete your Quillfen data!", "Verify", IDOK)
      .ChooseFile(account);
}

std::vector<DialogStep> NewAccountSteps(const std::string& fileName) {
  return {Type(101, "Ann Lee"), Type(104, "2 Elm St"), Type(107, "Dover"), Type(109, "DE"),
          Type(111, "19901"),   Type(113, "10"),       Type(115, fileName), Press(117)};
}

// ACCT2's month 12 and ACCT21's month 2 are the same file, ACCT212.DAT.
TEST(AccountFiles, ANameWhoseMonthsWouldBeAnotherAccountsIsRefused) {
  Session s;
  WriteFileBytes(s.File("ACCT21.QFN"), AccountBytes("100"));
  WriteFileBytes(s.File("ACCT212.DAT"), MonthBytes(January()));
  const auto before = AccountFiles(s.dir->Path());
  std::vector<DialogStep> steps = NewAccountSteps("ACCT2");
  steps.push_back(Press(IDCANCEL));
  s.user.InDialog(130, steps)
      .ExpectBox("The month files of ACCT2.qfn would be those of the account ACCT21.QFN in this directory. "
                 "Choose another file name.",
                 "Entry Error", IDOK);
  ASSERT_TRUE(ChooseMenu(100));
  EXPECT_EQ(AccountFiles(s.dir->Path()), before);

  WriteFileBytes(s.File("ACCT2.QFN"), AccountBytes("100"));
  ConfirmNewYear(s.user, s.File("acct2.qfn"));
  s.user.ExpectBox("The month files of " + Lower(s.File("acct2.qfn")) + " are also those of the account ACCT21.QFN. " +
                       "Nothing was changed.",
                   "Error", IDOK);
  ASSERT_TRUE(ChooseMenu(160));
  EXPECT_EQ(AccountFiles(s.dir->Path()).at("ACCT212.DAT"), MonthBytes(January()));
}

// A month that went through a tool writing LF alone keeps its entries and
// is saved back in the CR LF form.
TEST(AccountFiles, AnLfOnlyMonthOpensWithItsEntriesAndSavesAsCrLf) {
  Session s;
  std::string lf = MonthBytes(January());
  lf.erase(std::remove(lf.begin(), lf.end(), '\r'), lf.end());
  WriteFileBytes(s.File("home1.dat"), lf);
  s.Open();
  EXPECT_EQ(CheckCount, 6);
  EXPECT_STREQ(CheckTail->Payee, "Rent");
  s.user.ExpectBox("File Saved", "Message", IDOK);
  ChooseMenu(106);
  EXPECT_EQ(s.Bytes("home1.dat"), MonthBytes(January()));
}

TEST(AccountFiles, MoreOutstandingEntriesThanMonthZeroHoldsAreRefused) {
  Session s;
  std::vector<Entry> many(16384, Entry{"0101", "1/2/26", "ACME", "1.00", "", false});  // and January's 5
  WriteFileBytes(s.File("home0.dat"), MonthBytes(many));
  WriteFileBytes(s.File("home2.dat"), MonthBytes(many));
  const auto before = AccountFiles(s.dir->Path());
  ConfirmNewYear(s.user, s.File("home.qfn"));
  for (int m = 3; m <= 12; ++m) s.user.ExpectBox("File open error!", "Error", IDOK);  // months never made
  s.user.ExpectBox("32773 outstanding entries are more than month 0 can hold (32767). Nothing was changed.", "Error",
                   IDOK);
  ASSERT_TRUE(ChooseMenu(160));
  EXPECT_EQ(AccountFiles(s.dir->Path()), before);
}

// Opening part of it and saving it back would drop the rest.
TEST(AccountFiles, AnOverFullMonthIsNotOpenedForEditingButIsReadWhole) {
  Session s;
  std::vector<Entry> many(40000, Entry{"0101", "1/2/26", "ACME", "1.00", "", false});
  many.back().payee = "LAST ONE";
  WriteFileBytes(s.File("home3.dat"), MonthBytes(many));
  s.Open();
  s.user.InDialog(120, {Tick(MonthButton(3)), Press(IDOK), Press(IDCANCEL)})
      .ExpectBox(std::string(MonthPath).substr(0, std::string(MonthPath).size() - 5) + "3.dat holds 40000 entries, "
                 "more than a month can hold (32767). It is not opened for editing; Search, Reconcile and Print "
                 "Register read all of it.",
                 "Error", IDOK);
  ASSERT_TRUE(ChooseMenu(115));
  EXPECT_EQ(CheckCount, 6) << "January stays open";
  int records = 0;
  std::string last;
  MonthPassOptions options;
  options.FromMonth = options.ToMonth = 3;
  ForEachMonthRecord(options, [&](const MonthFileRecord& r) {
    ++records;
    last = r.Payee;
    return true;
  });
  EXPECT_EQ(records, 40000);
  EXPECT_EQ(last, "LAST ONE");
}

// Close and Exit whose save fails say so, as Save does, and stay open.
TEST(AccountFiles, CloseAndExitWhoseSaveFailsSaySo) {
  for (const int command : {107, 125}) {
    Session s;
    s.Open();
    MonthSaved = false;
    ::chmod(s.File("home1.dat").c_str(), 0444);
    s.user.ExpectBox("Save Changes before closing?", "Warning!", IDYES)
        .ExpectBox("File save error!\npermission denied", "Error", IDOK);
    ChooseMenu(command);
    EXPECT_TRUE(IsWindow(s.frameWnd)) << command;
    EXPECT_TRUE(AccountOpen) << command;
    EXPECT_EQ(s.Bytes("home1.dat"), MonthBytes(January())) << command;
    MonthSaved = true;
  }
}

// A hard-linked month file, and one whose bytes cannot be read.
TEST(AccountFiles, AMonthThatCannotBeReplacedOrReadLosesNothing) {
  Session s;
  s.Open();
  std::filesystem::create_hard_link(s.File("home1.dat"), s.File("copy.dat"));
  s.user.ExpectBox("File save error!\nthe file has other hard links", "Error", IDOK);
  ChooseMenu(106);
  EXPECT_EQ(s.Bytes("home1.dat"), MonthBytes(January()));
  std::filesystem::remove(s.File("copy.dat"));

  WriteFileBytes(s.File("home2.dat"), MonthBytes(January()));
  s.user.InDialog(120, {Tick(MonthButton(2)), Press(IDOK), Press(IDCANCEL)})
      .ExpectBox("File open error!", "Error", IDOK);
  platform::fault::FailNth(Kind::Read, 1, EIO);
  ChooseMenu(115);
  platform::fault::Reset();
  EXPECT_EQ(CheckCount, 6) << "January stays open";
  EXPECT_EQ(std::string(MonthPath).substr(std::string(MonthPath).size() - 9), "home1.dat");
}

// The question is asked whenever the name exists, readable or not; a file
// with no write bit is then not replaced.
TEST(AccountFiles, NewAccountAsksAboutAnyExistingAccountFile) {
  Session s;
  WriteFileBytes(s.File("HOME.qfn"), AccountBytes("777"));
  std::filesystem::remove(s.File("home.qfn"));
  ::chmod(s.File("HOME.qfn").c_str(), 0000);
  std::vector<DialogStep> steps = NewAccountSteps("HOME");
  steps.push_back(Press(IDCANCEL));
  s.user.InDialog(130, steps)
      .ExpectBox("File already Exists!  Delete?", "Warning", IDYES)
      .ExpectBox("File Open Error\npermission denied", "Message", IDOK);
  ASSERT_TRUE(ChooseMenu(100));
  ::chmod(s.File("HOME.qfn").c_str(), 0600);
  EXPECT_EQ(s.Bytes("HOME.qfn"), AccountBytes("777"));
  EXPECT_FALSE(std::filesystem::exists(s.File("HOME0.DAT")));
}

// A save interrupted after its journal was written has happened: the user
// is told it is recorded (not that it failed), the month counts as saved,
// and it is completed when the account is next opened.
TEST(AccountFiles, AnInterruptedSaveIsCompletedAtTheNextOpen) {
  Session s;
  s.Open();
  Balance = 12345;
  MonthSaved = false;
  s.user.ExpectBox("The Save of " + Lower(s.File("home.qfn")) +
                       " is recorded, but not all of its files could be put in place now. It will be completed when "
                       "the account is next opened.",
                   "Quillfen", IDOK)
      .ExpectBox("File Saved", "Message", IDOK);
  platform::fault::FailNth(Kind::Rename, 2, EIO, 2);  // the journal goes in place; the month, twice, does not
  ChooseMenu(106);
  platform::fault::Reset();
  EXPECT_FALSE(WorkFiles(s.dir->Path()).empty()) << "the journal waits to be completed";
  EXPECT_TRUE(MonthSaved);
  ChooseMenu(107);
  s.user.ChooseFile(s.File("home.qfn"))
      .ExpectBox("The interrupted Save of " + Lower(s.File("home.qfn")) + " was completed.", "Quillfen", IDOK)
      .InDialog(120, {Tick(MonthButton(1)), Press(IDOK)});
  ASSERT_TRUE(ChooseMenu(105));
  EXPECT_EQ(Balance, 12345);
  EXPECT_EQ(s.Bytes("home.qfn"), AccountBytes("12345"));
  EXPECT_TRUE(WorkFiles(s.dir->Path()).empty());
}

// What a crash left of a save is removed at the next open; a file its
// writer still holds is not, whatever process number its name bears.
TEST(AccountFiles, LeftoversOfACrashAreRemovedWhenTheAccountOpens) {
  Session s;
  WriteFileBytes(s.File(".home1.dat.qf-999999999-3"), "half a month");
  WriteFileBytes(s.File("..home.qfn.qf-journal.qf-999999999-4"), "half a journal");
  WriteFileBytes(s.File(".notes.txt.qf-999999999-5"), "not the account's: kept");
  WriteFileBytes(s.File("TEMPQFN.DAT"), "a killed Start New Year's copy");
  WriteFileBytes(s.File(".home2.DAT.qf-999999999-7"), "the file of a live writer");
  WriteFileBytes(s.File(".home3.DAT.qf-1-8"), "a dead writer's, whose number is alive");
  const int writer = ::open(s.File(".home2.DAT.qf-999999999-7").c_str(), O_WRONLY);
  ASSERT_EQ(::flock(writer, LOCK_EX), 0);
  s.Open();
  ::close(writer);
  auto left = WorkFiles(s.dir->Path());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{".home2.DAT.qf-999999999-7", ".notes.txt.qf-999999999-5"}));
  EXPECT_FALSE(std::filesystem::exists(s.File("TEMPQFN.DAT")));
}

TEST(AccountFilesAsAUser, StartNewYearStopsAtAMonthThatCannotBeRead) {
  if (RanAsUnprivilegedChild()) return;
  Session s;
  for (int m = 0; m <= 12; ++m) WriteFileBytes(s.File("home" + std::to_string(m) + ".dat"), MonthBytes(January()));
  ::chmod(s.File("home5.dat").c_str(), 0200);
  const auto before = AccountFiles(s.dir->Path());
  ConfirmNewYear(s.user, s.File("home.qfn"));
  s.user.ExpectBox("File open error!", "Error", IDOK);
  ASSERT_TRUE(ChooseMenu(160));
  EXPECT_EQ(AccountFiles(s.dir->Path()), before);
}

TEST(AccountFilesAsAUser, AnAccountFileThatCannotBeReadDoesNotOpen) {
  if (RanAsUnprivilegedChild()) return;
  Session s;
  ::chmod(s.File("home.qfn").c_str(), 0200);
  s.user.ChooseFile(s.File("home.qfn"))
      .ExpectBox("Open File Error!", "Error", IDOK)
      .ExpectBox("Account file open error!", "Error", IDOK);
  ASSERT_TRUE(ChooseMenu(105));
  EXPECT_FALSE(AccountOpen);
}

}  // namespace
}  // namespace qftest
