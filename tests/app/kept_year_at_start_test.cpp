// A year Start New Year kept, named on the command line: it opens as any
// account does, with the month asked for and its entries in the register.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "app/account_at_start.h"
#include "app/qf_window.h"
#include "data/open_account_state.h"
#include "periods/kept_year.h"
#include "periods/start_new_year_carry.h"
#include "tests/app/app_session.h"
#include "tests/search/account_fixture.h"

namespace {

using namespace platform::test;

TEST(KeptYearAtStart, OpensAsTheAccountItWas) {
  TempDir dir;
  fixture::WriteAccount(dir, "home", "80000", fixture::ExampleYear());
  {
    ScriptedUser user;
    user.AnswerEveryOtherBox(IDOK);
    std::snprintf(AccountPath, sizeof AccountPath, "%s", dir.File("home.qfn").c_str());
    KeptYear kept;
    ASSERT_TRUE(CarryOverYear(nullptr, &kept));
    ASSERT_EQ(kept.Folder(), dir.File("home 2026"));
  }
  ScriptedUser user;
  user.InDialog(120, {Tick(qftest::MonthButton(3)), Press(IDOK)});
  QFAppWithAccount app(dir.File("home 2026/home.qfn"));
  ASSERT_TRUE(app.Initialize());
  EXPECT_TRUE(user.Done());
  EXPECT_TRUE(user.Boxes().empty());
  EXPECT_TRUE(AccountOpen);
  EXPECT_EQ(CheckCount, 3);
  EXPECT_EQ(Balance, 80000);
  auto* frame = dynamic_cast<QFWindow*>(app.MainWindow);
  ASSERT_NE(frame, nullptr);
  MonthSaved = true;
  frame->CloseWindow();
}

}  // namespace
