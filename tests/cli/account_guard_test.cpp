// The companion command beside a program that has the account's folder
// open, whatever the runtime directory each of them sees: the write is
// refused and no file changes; reading goes on. The same where the folder
// cannot be locked at all, unless the user says to go on.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/file_calls.h"
#include "platform/journal.h"
#include "tests/cli/cli_support.h"
#include "tests/support/folder_holder.h"

namespace {

using namespace clitest;

using qftest::FolderHolder;

TEST(AccountGuard, AWriteIsRefusedBesideAProgramOfAnotherEnvironment) {
  const std::string runtime = ::getenv("XDG_RUNTIME_DIR");
  for (const std::optional<std::string>& other : {std::optional<std::string>(), std::optional<std::string>("/nonexistent")}) {
    TempDir dir;
    WriteAccount(dir, "HOME", JanuaryBalance, JanuaryMonths());
    const auto files = DirectoryFiles(dir.Path());
    FolderHolder program(dir.Path());
    ASSERT_TRUE(program.Held());
    if (other) ::setenv("XDG_RUNTIME_DIR", other->c_str(), 1);
    else ::unsetenv("XDG_RUNTIME_DIR");
    const CliRun run = Cli({"import", dir.File("HOME.QFN"), Fixture("january.ofx")});
    const CliRun gaps = Cli({"gaps", dir.File("HOME.QFN")});
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    EXPECT_EQ(run.Code, 1);
    // Without a runtime directory of its own, the per-user lock in /tmp may
    // be another program's of this machine: a refusal all the same.
    const bool folderInUse = run.Err.find("the account's folder is in use by Quillfen or by another quillfen-cli") != std::string::npos;
    EXPECT_TRUE(folderInUse || (!other && run.Err.find("Quillfen is running") != std::string::npos)) << run.Err;
    EXPECT_EQ(gaps.Code, 0) << gaps.Err;
    EXPECT_EQ(DirectoryFiles(dir.Path()), files);
  }
}

TEST(AccountGuard, AWriteGoesOnOnceTheFolderIsFree) {
  TempDir dir;
  WriteAccount(dir, "HOME", JanuaryBalance, JanuaryMonths());
  { FolderHolder program(dir.Path()); }
  const CliRun run = Cli({"import", dir.File("HOME.QFN"), Fixture("january.ofx")});
  EXPECT_EQ(run.Code, 0) << run.Err;
  EXPECT_EQ(ReadBytes(dir.File("HOME1.DAT")), MonthBytes(JanuaryMonthsAfterImport()[1]));
}

// Where the folder cannot be locked, it cannot be told that no one else
// writes the account: the import refuses, unless told --no-lock; reading
// goes on.
TEST(AccountGuard, AFolderThatCannotBeLockedIsWrittenOnlyWithNoLock) {
  for (const int error : {ENOLCK, EOPNOTSUPP}) {
    TempDir dir;
    WriteAccount(dir, "HOME", JanuaryBalance, JanuaryMonths());
    const auto files = DirectoryFiles(dir.Path());
    platform::fault::Reset();
    platform::fault::FailNth(platform::calls::Kind::Lock, 1, error, 0);
    const CliRun refused = Cli({"import", dir.File("HOME.QFN"), Fixture("january.ofx")});
    const CliRun gaps = Cli({"gaps", dir.File("HOME.QFN")});
    EXPECT_EQ(DirectoryFiles(dir.Path()), files) << error;
    const CliRun forced = Cli({"import", dir.File("HOME.QFN"), Fixture("january.ofx"), "--no-lock"});
    platform::fault::Reset();
    EXPECT_EQ(refused.Code, 1) << error;
    EXPECT_NE(refused.Err.find("the account's folder cannot be locked (" + std::string(std::strerror(error)) +
                               "), so it cannot be told that Quillfen or another quillfen-cli is not writing it. "
                               "Nothing was changed; give --no-lock to write all the same."),
              std::string::npos)
        << refused.Err;
    EXPECT_EQ(gaps.Code, 0) << gaps.Err;
    EXPECT_EQ(forced.Code, 0) << forced.Err;
    EXPECT_EQ(ReadBytes(dir.File("HOME1.DAT")), MonthBytes(JanuaryMonthsAfterImport()[1])) << error;
  }
}

// A read-only command finishes interrupted work first, as the program
// does: a journal that names a file outside the folder is refused whole.
TEST(AccountGuard, AJournalNamingAFileOutsideTheFolderIsRefusedByAReadToo) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("books"));
  WriteAccount(dir, "books/HOME", JanuaryBalance, JanuaryMonths());
  WriteBytes(dir.File("victim"), "mine\n");
  WriteBytes(dir.File("books/.victim.qf-1-1"), "evil\n");
  platform::ContentSum evil;
  evil.Add("evil\n", 5);
  WriteBytes(dir.File("books/.HOME.QFN.qf-journal"),
             platform::FormatJournal({"Save", {{".victim.qf-1-1", "../victim", evil}}}));
  const auto files = DirectoryFiles(dir.File("books"));
  const CliRun gaps = Cli({"gaps", dir.File("books/HOME.QFN")});
  EXPECT_NE(gaps.Code, 0);
  EXPECT_NE(gaps.Err.find("interrupted work in the account's files could not be finished"), std::string::npos) << gaps.Err;
  EXPECT_EQ(ReadBytes(dir.File("victim")), "mine\n");
  EXPECT_EQ(DirectoryFiles(dir.File("books")), files);
}

}  // namespace
