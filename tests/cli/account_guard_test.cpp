// The companion command beside a program that has the account's folder
// open, whatever the runtime directory each of them sees: the write is
// refused and no file changes; reading goes on.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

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
