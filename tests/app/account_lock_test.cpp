// The open account's folder is held while it is open: a second program of
// another environment (or a companion command) that holds it keeps this one
// from opening an account there, and the account's files are not touched.
#include <gtest/gtest.h>

#include "data/open_account_state.h"
#include "tests/app/app_session.h"
#include "tests/support/account_files.h"
#include "tests/support/folder_holder.h"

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

}  // namespace
}  // namespace qftest
