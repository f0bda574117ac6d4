// A missing account file: the message box the user sees, and no global
// changed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "data/account_file.h"
#include "data/open_account_state.h"
#include "platform/testing/scripted_user.h"
#include "tests/data/data_test_support.h"

namespace {

// Points AccountPath at a file that was never created, plants a name and a balance in the globals,
// and checks that the failed read shows one box and leaves both planted values alone.
TEST(AccountFileMessage, AMissingFileShowsOpenFileErrorAndChangesNothing) {
  ResetGlobals();
  qftest::TempDir dir;
  std::snprintf(AccountPath, sizeof AccountPath, "%s", (dir / "gone.qfn").c_str());
  std::strcpy(NameLine, "Kept");
  Balance = 77;
  // An arbitrary value, compared below to show that the box gets the caller's window as its owner.
  HWND owner = reinterpret_cast<HWND>(0x1234);
  {
    platform::test::ScriptedUser user;
    user.ExpectBox("Open File Error!", "Error", IDOK);
    EXPECT_FALSE(ReadAccountFile(owner));
    ASSERT_EQ(user.Shown.size(), 1u);
    EXPECT_EQ(user.Shown[0].style, MB_ICONEXCLAMATION);
    EXPECT_EQ(user.Shown[0].owner, owner);
  }
  EXPECT_STREQ(NameLine, "Kept");
  EXPECT_EQ(Balance, 77);
  ResetGlobals();
}

}  // namespace
