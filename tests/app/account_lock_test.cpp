// The open account's folder is held while it is open: a second program of
// another environment (or a companion command) that holds it keeps this one
// from opening an account there, and the account's files are not touched.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "data/open_account_state.h"
#include "platform/folder_lock.h"
#include "tests/app/app_session.h"
#include "tests/support/account_files.h"

namespace qftest {
namespace {

// Runs in a child process: holds the folder until the pipe closes.
pid_t HoldFolderElsewhere(const std::string& dir, int& release) {
  int ready[2], stop[2];
  if (::pipe(ready) != 0 || ::pipe(stop) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(ready[0]);
    ::close(stop[1]);
    platform::FolderLock lock(dir);
    const char ok = lock.state() == platform::FolderLock::State::Held ? '1' : '0';
    (void)!::write(ready[1], &ok, 1);
    char wait;
    (void)!::read(stop[0], &wait, 1);
    ::_exit(0);
  }
  ::close(ready[1]);
  ::close(stop[0]);
  release = stop[1];
  char ok = 0;
  const bool held = ::read(ready[0], &ok, 1) == 1 && ok == '1';
  ::close(ready[0]);
  return held ? pid : -1;
}

TEST(AccountLock, AnAccountWhoseFolderAnotherProgramHoldsDoesNotOpen) {
  Session s;
  const auto before = AccountFiles(s.dir->Path());
  int release = -1;
  const pid_t other = HoldFolderElsewhere(s.dir->Path(), release);
  ASSERT_GT(other, 0);
  s.user.ChooseFile(s.File("home.qfn")).AnswerEveryOtherBox(IDOK);
  ASSERT_TRUE(ChooseMenu(105));
  EXPECT_FALSE(AccountOpen);
  ASSERT_EQ(s.user.Boxes().size(), 1u);
  EXPECT_NE(s.user.Boxes()[0].find(" is in use by another copy of Quillfen or by quillfen-cli. Close it first, then "
                                   "open the account again.|Error"),
            std::string::npos)
      << s.user.Boxes()[0];
  ::close(release);
  ::waitpid(other, nullptr, 0);
  EXPECT_EQ(AccountFiles(s.dir->Path()), before);
  s.Open();
  EXPECT_TRUE(AccountOpen);
}

}  // namespace
}  // namespace qftest
