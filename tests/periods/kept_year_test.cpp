// The year Start New Year keeps: its folder's name, its files (the account
// as it was, byte for byte, with no write bit), the kept year opened as an
// account (Search, Reconcile, Print Register, a Save refused), a year kept
// per run and never twice, and a half copy removed by the recovery.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/qf_app.h"
#include "data/check_list.h"
#include "data/open_account_state.h"
#include "periods/kept_year.h"
#include "platform/file_calls.h"
#include "platform/file_set.h"
#include "tests/search/account_fixture.h"
#include "tests/support/kept_folders.h"
#include "tests/support/pdf_pages.h"

namespace {

using namespace platform::test;
using fixture::Entry;

// Entries in several months; month 0's dates are of the year before and
// do not name the year kept.
std::map<int, std::vector<Entry>> KeptYearMonths() {
  return {{0,
           {{"9999", "12/30/25", "Payroll", "50.00", "december", false},
            {"88", "12/2/25", "Old", "1.00", "", true}}},
          {2,
           {{"201", "2/1/26", "Anytown Hardware", "10.00", "nails", false},
            {"202", "2/2/26", "S", "10.50", "misc", true}}},
          {3,
           {{"101", "3/1/26", "Smith", "100.00", "rent", false},
            {"102", "3/5/26", "SMALL CO", "150.00", "parts", false},
            {"103", "3/9/26", "Mr Smith", "30.00", "lunch", true}}},
          {12, {{"1201", "12/1/26", "Ann", "12.00", "gift", false}}}};
}

TEST(KeptFolderName, IsTheAccountAndTheYearOrTheDate) {
  struct Case {
    std::optional<int> year;
    int attempt;
    const char* name;
  } cases[] = {{1992, 1, "HOME 1992"}, {1992, 2, "HOME 1992 (2)"}, {2026, 3, "HOME 2026 (3)"},
               {std::nullopt, 1, "HOME 2026-12-25"}, {std::nullopt, 2, "HOME 2026-12-25 (2)"}};
  for (const Case& c : cases) EXPECT_EQ(KeptFolderName("HOME", c.year, "2026-12-25", c.attempt), c.name) << c.name;
  const std::string today = TodayForFolderName();
  ASSERT_EQ(today.size(), 10u);
  EXPECT_EQ(today[4], '-');
  EXPECT_EQ(today[7], '-');
}

// The kept year counts a run of one date once; the year is that of the
// plain count over every date.
TEST(KeptYearDates, AreCountedAsNamedYearsCountsThem) {
  const std::vector<std::vector<const char*>> cases = {
      {},
      {"1/5"},
      {"1/5/26", "1/5/26", "1/5/26", "2/1/25", "2/1/25", "3/1/26"},
      {"2/1/25", "2/1/25", "1/5/26", "1/5/26"},                 // equally often: the earlier
      {"1/5/26", "1/5/2025", "1/5/26", "1/5/2025", "1/5/2025"},  // runs broken up
      {"x", "x", "13/40/26", "12/31/99", "12/31/99", "1/1/2000"},
      {" 1/5/26", "1/5/26 ", "1/5/26"},
  };
  for (const auto& dates : cases) {
    KeptYear kept;
    NamedYears plain;
    for (const char* date : dates) {
      kept.AddEntry(4, date, true);
      plain.Add(date, DayOrder::MonthFirst);
    }
    EXPECT_EQ(kept.Year(), plain.Most()) << dates.size() << " dates";
  }
}

TEST(KeptYearDates, TheYearMonthsOneToTwelveMostlyName) {
  KeptYear kept;
  EXPECT_FALSE(kept.Year());
  for (int i = 0; i < 5; ++i) kept.AddEntry(0, "12/30/25", true);  // carried in, of the year before
  kept.AddEntry(1, "1/5", true);                                      // names no year
  kept.AddEntry(1, "1/5/26", true);
  kept.AddEntry(2, "2/5/2026", true);
  kept.AddEntry(12, "12/31/27", true);
  EXPECT_EQ(kept.Year(), 2026);
}

class KeptYearCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::WriteAccount(dir, "home", "80000", KeptYearMonths());
    app = std::make_unique<QFApp>();
    ASSERT_TRUE(app->Initialize());
  }
  void TearDown() override { ::unsetenv("QUILLFEN_PROFILE"); }
  // keptIn: the folder a failure after the year's copy says the copy is kept in.
  void StartNewYear(const std::string& account, const std::string& message, const std::string& keptIn = "") {
    user.ExpectBox("Are you sure you want to start a new year?", "Verify", IDYES)
        .ExpectBox("Did you backup your data files?", "Verify", IDYES)
        .ExpectBox("This function will delete your Quillfen data!", "Verify", IDOK)
        .ChooseFile(account)
        .ExpectBox(message, message.rfind("New year", 0) == 0 ? "Quillfen" : "Error", IDOK);
    if (!keptIn.empty())
      user.ExpectBox("The year was not started; its months are as they were. A copy of them is kept in " + keptIn + ".",
                     "Quillfen", IDOK);
    ASSERT_TRUE(ChooseMenu(160));
    EXPECT_TRUE(user.Done());
  }
  void Open(const std::string& account) {
    fixture::QueueOpen(user, account);
    ASSERT_TRUE(ChooseMenu(105));
    ASSERT_TRUE(AccountOpen);
  }
  void Close() {
    ASSERT_TRUE(ChooseMenu(107));
    ASSERT_FALSE(AccountOpen);
  }
  // The numbers of the year's eight entries as a Search with the defaults shows them.
  std::vector<std::string> SearchAll() {
    std::vector<std::string> shown;
    user.InDialog(150, {Press(1)});
    for (int i = 0; i < 8; ++i)
      user.InDialog(110, {Look([&shown](const DialogView& v) { shown.push_back(v.Text(108)); }), Press(119)});
    ChooseMenu(135);
    EXPECT_TRUE(user.Done());
    return shown;
  }
  std::vector<std::string> Reconcile() {
    std::vector<std::string> figures;
    user.InDialog(140, {ClearText(100), Type(100, "1000"), Press(1)})
        .InDialog(160, {Look([&figures](const DialogView& v) {
                          for (int id : {100, 110, 120, 130, 140, 150, 160}) figures.push_back(v.Text(id));
                        }),
                        Press(1)});
    ChooseMenu(145);
    EXPECT_TRUE(user.Done());
    return figures;
  }
  std::vector<std::string> PrintRegister() {
    WriteFileBytes(printDir.File("win.ini"), "[windows]\r\ndevice=Checks,PDF," + printDir.File("out.pdf") + "\r\n");
    ::setenv("QUILLFEN_PROFILE", printDir.File("win.ini").c_str(), 1);
    std::filesystem::remove(printDir.File("out.pdf"));
    EXPECT_TRUE(ChooseMenu(121));
    std::vector<std::string> lines;
    for (const pdf::Page& page : pdf::Pages(printDir.File("out.pdf")))
      for (const pdf::Line& line : page) lines.push_back(line.text);
    return lines;
  }

  TempDir printDir;
  TempDir dir;  // made current last
  ScriptedUser user;
  std::unique_ptr<QFApp> app;
};

TEST_F(KeptYearCommand, KeepsTheYearAsAReadOnlyAccountThatOpensLikeAnyOther) {
  const qftest::FolderFiles before = qftest::AccountFiles(dir.Path());
  ASSERT_EQ(before.size(), 14u);
  Open(dir.File("home.qfn"));
  const std::vector<std::string> found = SearchAll();
  const std::vector<std::string> figures = Reconcile();
  const std::vector<std::string> printed = PrintRegister();
  Close();
  ASSERT_EQ(found.size(), 8u);
  ASSERT_FALSE(printed.empty());

  const std::string kept = dir.File("home 2026");
  StartNewYear(dir.File("home.qfn"), qftest::NewYearCreated(kept));
  const auto folders = qftest::KeptFolders(dir.Path());
  ASSERT_EQ(folders.size(), 1u);
  EXPECT_EQ(folders.begin()->first, "home 2026");
  EXPECT_EQ(folders.begin()->second, before) << qftest::Differences(folders.begin()->second, before);
  EXPECT_TRUE(qftest::NoWriteBits(kept));
  EXPECT_NE(qftest::AccountFiles(dir.Path()), before);  // the new year is in place
  EXPECT_TRUE(qftest::WorkFiles(dir.Path()).empty());

  Open(kept + "/home.qfn");
  EXPECT_EQ(SearchAll(), found);
  EXPECT_EQ(Reconcile(), figures);
  EXPECT_EQ(PrintRegister(), printed);
  // A change there cannot be saved: the designed save error, nothing written.
  AppendCheck(new CheckRec{"1003", "1/9/26", "Newco", "7.00", "", false, nullptr});
  MonthSaved = false;
  user.ExpectBox("File save error!\npermission denied", "Error", IDOK);
  ChooseMenu(106);
  EXPECT_TRUE(user.Done());
  EXPECT_EQ(qftest::AccountFiles(kept), before);
  MonthSaved = true;
  Close();
}

TEST_F(KeptYearCommand, EachYearGetsAFolderAndATakenNameIsNeverReused) {
  // Something of the user's under the name the year would get.
  std::filesystem::create_directory(dir.File("HOME 2026"));
  WriteFileBytes(dir.File("HOME 2026/notes.txt"), "mine\n");
  StartNewYear(dir.File("home.qfn"), qftest::NewYearCreated(dir.File("home 2026 (2)")));
  // The next year, with entries of 2027.
  const qftest::FolderFiles newYear = qftest::AccountFiles(dir.Path());
  WriteFileBytes(dir.File("home4.DAT"), fixture::MonthBytes({{"401", "4/1/27", "Grocer", "20.00", "", true}}));
  StartNewYear(dir.File("home.qfn"), qftest::NewYearCreated(dir.File("home 2027")));
  const auto folders = qftest::KeptFolders(dir.Path());
  ASSERT_EQ(folders.size(), 3u);
  EXPECT_EQ(folders.at("HOME 2026"), (qftest::FolderFiles{{"notes.txt", "mine\n"}}));
  EXPECT_EQ(folders.at("home 2026 (2)").at("home3.DAT"), fixture::MonthBytes(KeptYearMonths().at(3)));
  EXPECT_EQ(folders.at("home 2027").at("home0.DAT"), newYear.at("home0.DAT"));
  EXPECT_EQ(folders.at("home 2027").at("home4.DAT"),
            fixture::MonthBytes({{"401", "4/1/27", "Grocer", "20.00", "", true}}));
}

// A folder under the year's name with the account's very names, one of
// them holding other bytes, is not this year's copy: the year goes beside it.
TEST_F(KeptYearCommand, AFolderOfTheAccountsNamesWithOtherBytesIsNotTakenForTheCopy) {
  const qftest::FolderFiles before = qftest::AccountFiles(dir.Path());
  const std::string taken = dir.File("home 2026");
  std::filesystem::create_directory(taken);
  qftest::FolderFiles planted = before;
  planted.at("home3.DAT").back() = '?';  // the same size, another last byte
  for (const auto& [name, bytes] : planted) WriteFileBytes(taken + "/" + name, bytes);
  StartNewYear(dir.File("home.qfn"), qftest::NewYearCreated(dir.File("home 2026 (2)")));
  const auto folders = qftest::KeptFolders(dir.Path());
  ASSERT_EQ(folders.size(), 2u);
  EXPECT_EQ(folders.at("home 2026"), planted);
  EXPECT_EQ(folders.at("home 2026 (2)"), before);
}

// Started again at once (as a retry after a run the recovery completed):
// nothing was entered and nothing would be dropped, so nothing more is kept.
TEST_F(KeptYearCommand, AYearJustStartedIsNotKeptAgain) {
  StartNewYear(dir.File("home.qfn"), qftest::NewYearCreated(dir.File("home 2026")));
  const qftest::FolderFiles newYear = qftest::AccountFiles(dir.Path());
  StartNewYear(dir.File("home.qfn"), "New year created.");
  EXPECT_EQ(qftest::AccountFiles(dir.Path()), newYear);
  EXPECT_EQ(qftest::KeptFolders(dir.Path()).size(), 1u);
  // A cleared entry in month 0 would be dropped: that year is kept.
  WriteFileBytes(dir.File("home0.DAT"), fixture::MonthBytes({{"7", "1/1/27", "Cleared", "1.00", "", true}}));
  StartNewYear(dir.File("home.qfn"), qftest::NewYearCreated(dir.File("home " + TodayForFolderName())));
}

TEST_F(KeptYearCommand, AYearWithoutDatedEntriesIsNamedForTheDay) {
  fixture::WriteAccount(dir, "home", "0", {{5, {{"1", "", "a", "1.00", "", false}}}});
  StartNewYear(dir.File("home.qfn"), qftest::NewYearCreated(dir.File("home " + TodayForFolderName())));
}

// The new year failing once the copy is made: a retry takes the complete
// copy as done and makes no second one.
TEST_F(KeptYearCommand, ARetryMakesNoSecondCopyOfTheSameYear) {
  const qftest::FolderFiles before = qftest::AccountFiles(dir.Path());
  platform::fault::FailNth(platform::calls::Kind::Rename, 3, EIO);  // carry file, kept folder, then the journal
  StartNewYear(dir.File("home.qfn"), "File open or create error!\nthe disk reported an input/output error", dir.File("home 2026"));
  platform::fault::Reset();
  EXPECT_EQ(qftest::AccountFiles(dir.Path()), before);
  ASSERT_EQ(qftest::KeptFolders(dir.Path()).size(), 1u);
  StartNewYear(dir.File("home.qfn"), qftest::NewYearCreated(dir.File("home 2026")));
  const auto folders = qftest::KeptFolders(dir.Path());
  ASSERT_EQ(folders.size(), 1u);
  EXPECT_EQ(folders.at("home 2026"), before);
}

// The same with a month file that is a link (as the file set follows it):
// the retry finds the copy it made of the linked file's bytes.
TEST_F(KeptYearCommand, ARetryFindsTheCopyOfALinkedMonthFile) {
  std::filesystem::create_directory(printDir.File("elsewhere"));
  std::filesystem::rename(dir.File("home3.DAT"), printDir.File("elsewhere/home3.DAT"));
  std::filesystem::create_symlink(printDir.File("elsewhere/home3.DAT"), dir.File("home3.DAT"));
  const std::string linked = ReadFileBytes(dir.File("home3.DAT"));
  platform::fault::FailNth(platform::calls::Kind::Rename, 3, EIO);
  StartNewYear(dir.File("home.qfn"), "File open or create error!\nthe disk reported an input/output error", dir.File("home 2026"));
  platform::fault::Reset();
  ASSERT_EQ(qftest::KeptFolders(dir.Path()).size(), 1u);
  StartNewYear(dir.File("home.qfn"), qftest::NewYearCreated(dir.File("home 2026")));
  const auto folders = qftest::KeptFolders(dir.Path());
  ASSERT_EQ(folders.size(), 1u);
  EXPECT_EQ(folders.at("home 2026").at("home3.DAT"), linked);
}

// A copy that cannot be made stops the command before any month changes,
// with nothing of the copy left.
TEST_F(KeptYearCommand, ACopyThatFailsChangesNothing) {
  const qftest::FolderFiles before = qftest::AccountFiles(dir.Path());
  platform::fault::FailNth(platform::calls::Kind::Sync, 16, ENOSPC);  // carry file, 13 staged months, then a copy
  StartNewYear(dir.File("home.qfn"), "File open or create error!\nno space left on the disk");
  platform::fault::Reset();
  EXPECT_EQ(qftest::AccountFiles(dir.Path()), before);
  EXPECT_TRUE(qftest::KeptFolders(dir.Path()).empty());
  EXPECT_TRUE(qftest::WorkFiles(dir.Path()).empty());
}

// A failed copy whose staging folder cannot even be removed: the account
// stays as it was, and the next recovery removes the half copy.
TEST_F(KeptYearCommand, AHalfCopyLeftByAFailureIsGoneAfterTheRecovery) {
  const qftest::FolderFiles before = qftest::AccountFiles(dir.Path());
  platform::fault::FailNth(platform::calls::Kind::Sync, 16, EIO);
  platform::fault::FailNth(platform::calls::Kind::RemoveDir, 1, EIO);
  StartNewYear(dir.File("home.qfn"), "File open or create error!\nthe disk reported an input/output error");
  platform::fault::Reset();
  ASSERT_EQ(qftest::WorkFiles(dir.Path()).size(), 1u);
  RecoverAccountFiles(dir.File("home.qfn").c_str());
  EXPECT_TRUE(qftest::WorkFiles(dir.Path()).empty());
  EXPECT_TRUE(qftest::KeptFolders(dir.Path()).empty());
  EXPECT_EQ(qftest::AccountFiles(dir.Path()), before);
}

// An account whose files may not be replaced is refused before anything
// is copied.
TEST_F(KeptYearCommand, AReadOnlyAccountIsNotCopied) {
  const qftest::FolderFiles before = qftest::AccountFiles(dir.Path());
  ::chmod(dir.File("home7.DAT").c_str(), 0444);
  StartNewYear(dir.File("home.qfn"), "File open or create error!\npermission denied");
  EXPECT_EQ(qftest::AccountFiles(dir.Path()), before);
  EXPECT_TRUE(qftest::KeptFolders(dir.Path()).empty());
}

// What an interrupted copy leaves: its staging folder, removed by the next
// recovery unless a process still holds it; what is not the account's own,
// or not a folder, is left alone.
TEST(KeptYearStaging, AHalfCopyIsRemovedByTheRecoveryOnlyWhenNoOneHoldsIt) {
  TempDir dir;
  fixture::WriteAccount(dir, "home", "0", {});
  const std::string dead = dir.File(".home 2026.qf-year-99999-1");
  const std::string held = dir.File(".home 2026 (2).qf-year-99999-2");
  const std::string other = dir.File(".work 2026.qf-year-99999-1");
  const std::string notOurs = dir.File(".home 2026.qf-year-x");
  for (const std::string& folder : {dead, held, other, notOurs}) {
    std::filesystem::create_directory(folder);
    WriteFileBytes(folder + "/home3.DAT", "2\r\n");
    ::chmod((folder + "/home3.DAT").c_str(), 0444);
  }
  std::filesystem::create_directory(dir.File("elsewhere"));
  std::filesystem::create_directory_symlink(dir.File("elsewhere"), dir.File(".home 2027.qf-year-99999-3"));
  WriteFileBytes(dir.File("elsewhere/keep.txt"), "kept");
  const int lock = ::open(held.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(lock, 0);
  ASSERT_EQ(::flock(lock, LOCK_EX), 0);
  const RecoveryResult result = RecoverAccountFiles(dir.File("home.qfn").c_str());
  EXPECT_EQ(result.StaleRemoved, 1);
  EXPECT_FALSE(std::filesystem::exists(dead));
  EXPECT_TRUE(std::filesystem::exists(held + "/home3.DAT"));
  EXPECT_TRUE(std::filesystem::exists(other + "/home3.DAT"));
  EXPECT_TRUE(std::filesystem::exists(notOurs + "/home3.DAT"));
  EXPECT_EQ(ReadFileBytes(dir.File("elsewhere/keep.txt")), "kept");
  ::close(lock);
  EXPECT_EQ(RecoverAccountFiles(dir.File("HOME.QFN").c_str()).StaleRemoved, 1);
  EXPECT_FALSE(std::filesystem::exists(held));
}

// A staging folder holding anything but plain files (a subfolder) is not
// one a copy made: it is left whole, not emptied as far as it goes.
TEST(KeptYearStaging, AStagingFolderWithASubfolderIsLeftWhole) {
  TempDir dir;
  fixture::WriteAccount(dir, "home", "0", {});
  const std::string planted = dir.File(".home 2026.qf-year-99999-1");
  std::filesystem::create_directory(planted);
  WriteFileBytes(planted + "/home3.DAT", "2\r\n");
  std::filesystem::create_directory(planted + "/photos");
  WriteFileBytes(planted + "/photos/beach.jpg", "jpeg");
  WriteFileBytes(planted + "/zz.txt", "notes");
  EXPECT_EQ(RecoverAccountFiles(dir.File("home.qfn").c_str()).StaleRemoved, 0);
  EXPECT_EQ(ReadFileBytes(planted + "/home3.DAT"), "2\r\n");
  EXPECT_EQ(ReadFileBytes(planted + "/photos/beach.jpg"), "jpeg");
  EXPECT_EQ(ReadFileBytes(planted + "/zz.txt"), "notes");
}

// A folder of the year's name planted beside the account, holding its
// names with one file of 6 GB (sparse): told apart by the size alone, it
// is left as it is and the year is kept beside it.
TEST_F(KeptYearCommand, APlantedFolderOfTheYearsNameIsToldApartByItsSizes) {
  const std::string planted = dir.File("home 2026");
  std::filesystem::create_directory(planted);
  for (const auto& [name, bytes] : qftest::AccountFiles(dir.Path())) WriteFileBytes(planted + "/" + name, bytes);
  ASSERT_EQ(::truncate((planted + "/home5.DAT").c_str(), off_t{6} << 30), 0);
  const qftest::FolderFiles before = qftest::AccountFiles(dir.Path());
  StartNewYear(dir.File("home.qfn"), qftest::NewYearCreated(dir.File("home 2026 (2)")));
  EXPECT_EQ(std::filesystem::file_size(planted + "/home5.DAT"), std::uintmax_t{6} << 30);
  EXPECT_TRUE(qftest::AccountFiles(dir.File("home 2026 (2)")) == before);
}

}  // namespace
