// The open account's folder is held while it is open: a second program of
// another environment (or a companion command) that holds it keeps this one
// from opening an account there, and the account's files are not touched;
// an account open here keeps a writer of another process out in turn.
// Where the folder cannot be locked at all, the program says so and goes on.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "data/open_account_state.h"
#include "platform/file_calls.h"
#include "tests/app/app_session.h"
#include "tests/support/account_files.h"
#include "tests/support/folder_holder.h"
#include "tests/support/kept_folders.h"

namespace qftest {
namespace {

TEST(AccountLock, AnAccountWhoseFolderAnotherProgramHoldsDoesNotOpen) {
  Session s;
  const auto before = AccountFiles(s.dir->Path());
  {
    const FolderHolder other(s.dir->Path());
    ASSERT_TRUE(other.Held());
    s.user.ChooseFile(s.File("home.qfn")).AnswerEveryOtherBox(IDOK);
    ASSERT_TRUE(ChooseMenu(105));
    EXPECT_FALSE(AccountOpen);
    ASSERT_EQ(s.user.Boxes().size(), 1u);
    EXPECT_NE(s.user.Boxes()[0].find(" is in use by another copy of Quillfen or by quillfen-cli. Close it first, then "
                                     "open the account again.|Error"),
              std::string::npos)
        << s.user.Boxes()[0];
  }
  EXPECT_EQ(AccountFiles(s.dir->Path()), before);
  s.Open();
  EXPECT_TRUE(AccountOpen);
}

// A folder that cannot be locked (NFS without its lock service, a file
// system without flock): the user is told once, in a box, and Save and
// Start New Year go on as without the lock.
TEST(AccountLock, AFolderThatCannotBeLockedIsSaidOnceAndItsCommandsGoOn) {
  for (const int error : {ENOLCK, EOPNOTSUPP}) {
    Session s;
    const std::string told = "The folder of " + AsChosen(s.File("home.qfn")) + " cannot be locked (" +
                             std::strerror(error) +
                             "). Quillfen goes on without its lock, so it cannot keep another copy of Quillfen or "
                             "quillfen-cli from changing this account at the same time.";
    for (int month : {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})
      WriteFileBytes(s.File("home" + std::to_string(month) + ".dat"), "0\r\n");
    platform::fault::Reset();
    platform::fault::FailNth(platform::calls::Kind::Lock, 1, error, 0);  // every lock from here
    s.user.ChooseFile(s.File("home.qfn")).ExpectBox(told, "Quillfen", IDOK).InDialog(120, {Press(IDOK)});
    ASSERT_TRUE(ChooseMenu(105));
    ASSERT_TRUE(AccountOpen) << error;
    MonthSaved = false;
    const long renames = platform::fault::CallsMade(platform::calls::Kind::Rename);
    s.user.ExpectBox("File Saved", "Message", IDOK);
    PressCtrl('S');
    EXPECT_TRUE(MonthSaved) << error;
    EXPECT_GT(platform::fault::CallsMade(platform::calls::Kind::Rename), renames) << error;
    ASSERT_TRUE(ChooseMenu(107));  // Close: Start New Year works on a closed account
    s.user.ExpectBox("Are you sure you want to start a new year?", "Verify", IDYES)
        .ExpectBox("Did you backup your data files?", "Verify", IDYES)
        .ExpectBox("This function will delete your Quillfen data!", "Verify", IDOK)
        .ChooseFile(s.File("home.qfn"))
        .ExpectBox(NewYearCreated(s.File("home 1992")), "Quillfen", IDOK);
    ASSERT_TRUE(ChooseMenu(160));
    EXPECT_TRUE(s.user.Done()) << error;
    EXPECT_GT(platform::fault::CallsMade(platform::calls::Kind::Lock), 2) << error;
    platform::fault::Reset();
    EXPECT_EQ(s.Bytes("home1.dat"), "0\r\n") << error;
    EXPECT_EQ(KeptFolders(s.dir->Path()).at("home 1992").at("home1.dat"), MonthBytes(January())) << error;
    EXPECT_TRUE(WorkFiles(s.dir->Path()).empty()) << error;
  }
}

// From the Open to the Close, through Save, a writer finds the folder taken.
TEST(AccountLock, AnOpenAccountKeepsItsFolderUntilItIsClosed) {
  Session s;
  ASSERT_FALSE(FolderTakenForAWriter(s.dir->Path()));
  s.Open();
  ASSERT_TRUE(AccountOpen);
  EXPECT_TRUE(FolderTakenForAWriter(s.dir->Path()));
  MonthSaved = false;
  s.user.ExpectBox("File Saved", "Message", IDOK);
  ASSERT_TRUE(ChooseMenu(106));
  EXPECT_TRUE(FolderTakenForAWriter(s.dir->Path())) << "after a Save";
  ASSERT_TRUE(ChooseMenu(107));
  EXPECT_FALSE(AccountOpen);
  EXPECT_FALSE(FolderTakenForAWriter(s.dir->Path()));
}

}  // namespace
}  // namespace qftest
