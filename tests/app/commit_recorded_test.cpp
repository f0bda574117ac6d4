// New Account whose files cannot all be put in place once its journal is
// written has made the account all the same: the user is told it is
// recorded and will be completed at the next open, not that it failed.
#include <gtest/gtest.h>

#include <cerrno>

#include "periods/new_account_files.h"
#include "platform/file_calls.h"
#include "platform/file_set.h"
#include "platform/testing/scripted_user.h"
#include "tests/data/data_test_support.h"
#include "tests/support/account_files.h"

namespace {

TEST(CommitRecorded, ANewAccountThatCannotFinishAfterItsJournalIsRecordedAndCompletedAtTheNextOpen) {
  qftest::TempDir dir;
  const std::filesystem::path was = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path());
  platform::test::ScriptedUser user;
  user.AnswerEveryOtherBox(IDOK);
  platform::fault::Reset();
  // The journal's rename, then the first file's: that one fails at once and at its retry.
  platform::fault::FailNth(platform::calls::Kind::Rename, 2, EIO, 2);
  const AccountFilesResult made = CreateAccountFiles(qftest::AnotherAccount(), nullptr);
  platform::fault::Reset();
  std::filesystem::current_path(was);
  EXPECT_EQ(made, AccountFilesResult::Created);
  ASSERT_EQ(user.Boxes().size(), 2u);
  EXPECT_EQ(user.Boxes()[0],
            "The New Account of HOME.qfn is recorded, but not all of its files could be put in place now. It will "
            "be completed when the account is next opened.|Quillfen");
  EXPECT_EQ(user.Boxes()[1], "New Account Files Created|Files Created");
  EXPECT_EQ(RecoverAccountFiles((dir / "HOME.qfn").c_str()).Outcome, Recovery::Completed);
  EXPECT_EQ(qftest::AccountFiles(dir.Path()).size(), 15u);  // the fourteen and the balance record
  EXPECT_TRUE(qftest::WorkFiles(dir.Path()).empty());
}

}  // namespace
