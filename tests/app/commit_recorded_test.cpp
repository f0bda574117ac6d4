// A Save whose files cannot all be put in place once its journal is written
// has happened all the same: the user is told it is recorded and will be
// completed at the next open, the register counts the month as saved, and
// the next open completes it.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "app/qf_app.h"
#include "data/check_list.h"
#include "data/open_account_state.h"
#include "platform/file_calls.h"
#include "platform/file_set.h"
#include "platform/testing/driver.h"
#include "platform/testing/scripted_user.h"
#include "tests/search/account_fixture.h"
#include "tests/support/account_files.h"

namespace {

using namespace platform::test;
using platform::calls::Kind;

TEST(CommitRecorded, ASaveThatCannotFinishAfterItsJournalIsRecordedAndCompletedAtTheNextOpen) {
  TempDir dir;
  fixture::WriteAccount(dir, "home", "80000", fixture::ExampleYear());
  auto app = std::make_unique<QFApp>();
  ASSERT_TRUE(app->Initialize());
  ScriptedUser user;
  fixture::QueueOpen(user, dir.File("home.qfn"));
  ASSERT_TRUE(ChooseMenu(105));
  Balance -= 2310;
  const std::string balanceLine = "\r\n" + std::to_string(Balance) + "\r\n";
  MonthSaved = false;
  user.AnswerEveryOtherBox(IDOK);
  platform::fault::Reset();
  // The journal's rename, then the month's: that one fails at once and at its retry.
  platform::fault::FailNth(Kind::Rename, 2, EIO, 2);
  ChooseMenu(106);
  platform::fault::Reset();
  const std::vector<std::string> boxes = user.Boxes();
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes[0].rfind("The Save of " + std::string(AccountPath) + " is recorded", 0), 0u) << boxes[0];
  for (const std::string& box : boxes) EXPECT_EQ(box.find("File save error!"), std::string::npos);
  EXPECT_TRUE(MonthSaved);
  EXPECT_FALSE(qftest::WorkFiles(dir.Path()).empty()) << "the journal waits";
  MonthSaved = true;
  app.reset();
  EXPECT_EQ(RecoverAccountFiles(dir.File("home.qfn").c_str()).Outcome, Recovery::Completed);
  EXPECT_TRUE(qftest::WorkFiles(dir.Path()).empty());
  const std::string account = qftest::AccountFiles(dir.Path())["home.QFN"];
  EXPECT_NE(account.find(balanceLine), std::string::npos) << account << " " << balanceLine;
}

}  // namespace
