// Start New Year (command 160) end to end: the outstanding entries carried
// into month 0, the other months emptied, and every way it stops with the
// files as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/qf_app.h"
#include "data/open_account_state.h"
#include "platform/file_calls.h"
#include "periods/kept_year.h"
#include "platform/file_set.h"
#include "platform/files.h"
#include "tests/search/account_fixture.h"
#include "tests/support/kept_folders.h"
#include "platform/testing/test_folders.h"

namespace {

using namespace platform::test;
using fixture::Entry;

class StartNewYear : public ::testing::Test {
 protected:
  void SetUp() override {
    app = std::make_unique<QFApp>();
    ASSERT_TRUE(app->Initialize());
  }
  void Confirm() {
    user.ExpectBox("Are you sure you want to start a new year?", "Verify", IDYES)
        .ExpectBox("Did you backup your data files?", "Verify", IDYES)
        .ExpectBox("This function will delete your Quillfen data!", "Verify", IDOK);
  }
  bool CarryFileExists(const std::string& directory) {
    for (const auto& f : std::filesystem::directory_iterator(directory)) {
      if (f.path().filename() == "TEMPQFN.DAT") return true;
    }
    return false;
  }

  TempDir dir;
  ScriptedUser user;
  std::unique_ptr<QFApp> app;
};

TEST_F(StartNewYear, CarriesTheOutstandingEntriesIntoMonthZero) {
  const std::string account = fixture::WriteAccount(dir, "home", "80000", fixture::ExampleYear());
  const std::string accountBytes = ReadFileBytes(account);
  Confirm();
  user.ChooseFile(dir.File("home.qfn")).ExpectBox(qftest::NewYearCreated(dir.File("home 2026")), "Quillfen", IDOK);
  ASSERT_TRUE(ChooseMenu(160));
  EXPECT_TRUE(user.Done());

  const std::vector<std::string> months = fixture::MonthFiles(dir, "home");
  EXPECT_EQ(months[0], fixture::MonthBytes({{"9999", "12/30/25", "Payroll", "50.00", "december", false},
                                            {"101", "3/1/26", "Smith", "100.00", "rent", false},
                                            {"102", "3/5/26", "SMALL CO", "150.00", "parts", false}}));
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(months[m], "0\r\n") << m;
  EXPECT_EQ(ReadFileBytes(account), accountBytes);
  EXPECT_FALSE(CarryFileExists(dir.Path()));
  EXPECT_STREQ(AccountBase, "home");
  EXPECT_FALSE(CursorIsWait());
  EXPECT_EQ(user.Shown.back().style, MB_OK);
}

TEST_F(StartNewYear, AYearWithNothingOutstandingLeavesAnEmptyMonthZero) {
  // Any flag but "0" is dropped: "1", an empty line, other text.
  fixture::WriteAccount(dir, "home", "0", {{4, {{"1", "", "a", "1.00", "", true}}}});
  WriteFileBytes(dir.File("home5.DAT"), "2\r\n2\r\n\r\nb\r\n2.00\r\n\r\n\r\n3\r\n\r\nc\r\n3.00\r\n\r\nx\r\n");
  Confirm();
  user.ChooseFile(dir.File("home.qfn")).ExpectBox(qftest::NewYearCreated(dir.File("home " + TodayForFolderName())), "Quillfen", IDOK);
  ChooseMenu(160);
  for (const std::string& month : fixture::MonthFiles(dir, "home")) EXPECT_EQ(month, "0\r\n");
}

TEST_F(StartNewYear, EachAnswerThatStopsItLeavesEveryFileAsItWas) {
  const std::string account = fixture::WriteAccount(dir, "home", "80000", fixture::ExampleYear());
  const std::vector<std::string> before = fixture::MonthFiles(dir, "home");
  const std::string accountBytes = ReadFileBytes(account);
  const std::vector<std::function<void(ScriptedUser&)>> answers = {
      [](ScriptedUser& u) { u.ExpectBox("Are you sure you want to start a new year?", "Verify", IDNO); },
      [](ScriptedUser& u) {
        u.Answer(IDYES)
            .ExpectBox("Did you backup your data files?", "Verify", IDNO)
            .ExpectBox("Please backup your data files before continuing.", "Verify", IDOK);
      },
      [](ScriptedUser& u) { u.Answer(IDYES).Answer(IDYES).Answer(IDCANCEL); },
      [](ScriptedUser& u) { u.Answer(IDYES).Answer(IDYES).Answer(IDOK).CancelFileDialog(); },
  };
  for (std::size_t i = 0; i < answers.size(); ++i) {
    answers[i](user);
    ChooseMenu(160);
    EXPECT_TRUE(user.Done()) << i;
    EXPECT_EQ(fixture::MonthFiles(dir, "home"), before) << i;
    EXPECT_EQ(ReadFileBytes(account), accountBytes) << i;
    EXPECT_FALSE(CarryFileExists(dir.Path())) << i;
  }
  // Only the last answer reached the file dialog.
  int fileDialogs = 0;
  for (const ShownItem& item : user.Shown) fileDialogs += item.kind == ShownItem::FileDialog;
  EXPECT_EQ(fileDialogs, 1);
}

TEST_F(StartNewYear, ACarryFileThatCannotBeMadeStopsBeforeAnyMonthIsTouched) {
  fixture::WriteAccount(dir, "home", "80000", fixture::ExampleYear());
  const std::vector<std::string> before = fixture::MonthFiles(dir, "home");
  std::filesystem::create_directory(dir.File("TEMPQFN.DAT"));  // in the way of the carry file
  Confirm();
  user.ChooseFile(dir.File("home.qfn")).ExpectBox("File open error!\na folder has the file's name", "Error", IDOK);
  ChooseMenu(160);
  EXPECT_TRUE(user.Done());
  EXPECT_EQ(fixture::MonthFiles(dir, "home"), before);
}

// The new months are one set: when it cannot be put in place, no month has
// changed and the carry file (only ever a copy) is gone.
TEST_F(StartNewYear, ANewYearThatCannotBeCommittedChangesNoMonth) {
  fixture::WriteAccount(dir, "home", "80000", fixture::ExampleYear());
  const std::vector<std::string> before = fixture::MonthFiles(dir, "home");
  Confirm();
  user.ChooseFile(dir.File("home.qfn"))
      .ExpectBox("File open or create error!\nthe disk reported an input/output error", "Error", IDOK)
      .ExpectBox("The year was not started; its months are as they were. A copy of them is kept in " +
                     dir.File("home 2026") + ".",
                 "Quillfen", IDOK);
  platform::fault::FailNth(platform::calls::Kind::Rename, 3, EIO);  // the carry file's and the kept year's go through
  ChooseMenu(160);
  platform::fault::Reset();
  EXPECT_TRUE(user.Done());
  EXPECT_FALSE(CarryFileExists(dir.Path()));
  EXPECT_EQ(fixture::MonthFiles(dir, "home"), before);
}

// Past its journal the new year has happened: a month that cannot be put
// in place now is completed at the next open, and the user is told so.
TEST_F(StartNewYear, ANewYearThatCannotFinishAfterItsJournalIsRecordedAndCompletedAtTheNextOpen) {
  fixture::WriteAccount(dir, "home", "80000", fixture::ExampleYear());
  std::string chosen = dir.File("home.qfn");  // as the file dialog answers it: in lower case
  std::transform(chosen.begin(), chosen.end(), chosen.begin(), [](unsigned char c) { return std::tolower(c); });
  Confirm();
  user.ChooseFile(dir.File("home.qfn"))
      .ExpectBox("The Start New Year of " + chosen +
                     " is recorded, but not all of its files could be put in place now. It will be completed when the "
                     "account is next opened.",
                 "Quillfen", IDOK)
      .ExpectBox(qftest::NewYearCreated(dir.File("home 2026")), "Quillfen", IDOK);
  // The carry file's, the kept year's and the journal's renames go through;
  // the first month's fails at once and at its retry.
  platform::fault::FailNth(platform::calls::Kind::Rename, 4, EIO, 2);
  ChooseMenu(160);
  platform::fault::Reset();
  EXPECT_TRUE(user.Done());
  EXPECT_EQ(RecoverAccountFiles(dir.File("home.qfn").c_str()).Outcome, Recovery::Completed);
  const std::vector<std::string> months = fixture::MonthFiles(dir, "home");
  EXPECT_EQ(months[0], fixture::MonthBytes({{"9999", "12/30/25", "Payroll", "50.00", "december", false},
                                            {"101", "3/1/26", "Smith", "100.00", "rent", false},
                                            {"102", "3/5/26", "SMALL CO", "150.00", "parts", false}}));
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(months[m], "0\r\n") << m;
  EXPECT_FALSE(CarryFileExists(dir.Path()));
}

// Start New Year replaces every month: one that is not a month (a note a
// link reaches) stops it before anything is written, inside the folder or out.
TEST_F(StartNewYear, AMonthThatIsNotAMonthStopsItAndNothingIsWritten) {
  fixture::WriteAccount(dir, "home", "80000", fixture::ExampleYear());
  TempDir outside;
  WriteFileBytes(outside.File("notes.txt"), "shopping\r\nmilk\r\n");
  std::filesystem::remove(dir.File("home5.DAT"));
  std::filesystem::create_symlink(outside.File("notes.txt"), dir.File("home5.DAT"));
  const qftest::FolderFiles before = qftest::AccountFiles(dir.Path());
  Confirm();
  user.ChooseFile(dir.File("home.qfn"))
      .ExpectBox(qftest::AsChosen(dir.Path()) + "/home5.DAT, line 1: the count \"shopping\" is not a number of entries, so the file "
                                         "is not a month. Nothing was changed.",
                 "Error", IDOK);
  ASSERT_TRUE(ChooseMenu(160));
  EXPECT_TRUE(user.Done());
  EXPECT_EQ(qftest::AccountFiles(dir.Path()), before);
  EXPECT_EQ(ReadFileBytes(outside.File("notes.txt")), "shopping\r\nmilk\r\n");
  EXPECT_TRUE(qftest::KeptFolders(dir.Path()).empty());
  EXPECT_FALSE(CarryFileExists(dir.Path()));
}

TEST_F(StartNewYear, AMissingMonthIsReportedAndTheRestIsCarried) {
  fixture::WriteAccount(dir, "home", "80000", fixture::ExampleYear(), {0});
  Confirm();
  user.ChooseFile(dir.File("home.qfn"))
      .ExpectBox("File open error!", "Error", IDOK)
      .ExpectBox(qftest::NewYearCreated(dir.File("home 2026")), "Quillfen", IDOK);
  ChooseMenu(160);
  EXPECT_EQ(fixture::MonthFiles(dir, "home")[0],
            fixture::MonthBytes({{"101", "3/1/26", "Smith", "100.00", "rent", false},
                                 {"102", "3/5/26", "SMALL CO", "150.00", "parts", false}}));
}

// An account in another directory, with a base name longer than AccountBase
// holds: its own thirteen files are rewritten and the carry file goes beside
// them; a shorter-named account in the current directory is left alone.
TEST_F(StartNewYear, WorksOnTheChosenAccountsOwnFilesWherever) {
  const std::string other = dir.File("elsewhere");
  std::filesystem::create_directory(other);
  fixture::WriteAccount(dir, "househo", "0", fixture::ExampleYear());
  const std::vector<std::string> decoy = fixture::MonthFiles(dir, "househo");
  const auto year = fixture::ExampleYear();
  for (int m = 0; m <= 12; ++m) {
    auto it = year.find(m);
    WriteFileBytes(other + "/household" + std::to_string(m) + ".DAT",
                   fixture::MonthBytes(it == year.end() ? std::vector<Entry>{} : it->second));
  }
  WriteFileBytes(other + "/household.QFN", fixture::AccountBytes("80000"));
  std::filesystem::current_path(dir.Path());
  Confirm();
  user.ChooseFile(other + "/household.qfn").ExpectBox(qftest::NewYearCreated(other + "/household 2026"), "Quillfen", IDOK);
  ChooseMenu(160);
  EXPECT_EQ(ReadFileBytes(other + "/household0.DAT").substr(0, 3), "3\r\n");
  EXPECT_EQ(ReadFileBytes(other + "/household3.DAT"), "0\r\n");
  EXPECT_EQ(fixture::MonthFiles(dir, "househo"), decoy);
  EXPECT_FALSE(CarryFileExists(other));
  EXPECT_FALSE(CarryFileExists(dir.Path()));
}

}  // namespace
