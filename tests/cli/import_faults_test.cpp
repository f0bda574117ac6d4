// import with each system call of the file layer failing in turn, and with
// the process killed before each call in turn, ticking only and ticking
// with an entry added (which writes the account file too): the account is afterwards
// exactly as before the import or exactly as after it, once the recovery
// the next run (or the program) makes has run, with no work file left; and
// the import says which of the two it was, and a failure why (the reason of
// the error injected, always where a call that writes failed).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/file_calls.h"
#include "platform/file_set.h"
#include "platform/write_failure.h"
#include "tests/cli/cli_support.h"
#include "tests/support/account_files.h"
#include "tests/support/write_calls.h"

namespace {

using namespace clitest;
using platform::calls::Kind;
using Files = std::map<std::string, std::string>;

Files Before(const TempDir& dir) {
  WriteAccount(dir, "HOME", JanuaryBalance, JanuaryMonths());
  return qftest::AccountFiles(dir.Path());
}

// The two imports: their extra options and the account after them.
struct ImportCase {
  const char* name;
  std::vector<std::string> options;
  bool adds;
};
const ImportCase kImports[] = {{"Ticks", {}, false}, {"TicksAndAdds", {"--add-missing"}, true}};

class ImportFaults : public ::testing::TestWithParam<ImportCase> {
 protected:
  // The files of a clean import: the account as expected, and the balance
  // record that import wrote with it.
  Files After() {
    TempDir expected, dir;
    if (GetParam().adds) WriteAccount(expected, "HOME", JanuaryBalanceAfterAdding, JanuaryMonthsAfterAdding());
    else WriteAccount(expected, "HOME", JanuaryBalance, JanuaryMonthsAfterImport());
    Before(dir);
    EXPECT_EQ(Cli(ImportArgs(dir)).Code, 0);
    Files files = qftest::AccountFiles(dir.Path());
    Files account = files;
    account.erase(".HOME.QFN.qf-balance");
    EXPECT_EQ(account, qftest::AccountFiles(expected.Path()));
    EXPECT_EQ(files.count(".HOME.QFN.qf-balance"), 1u);
    return files;
  }
  std::vector<std::string> ImportArgs(const TempDir& dir) {
    std::vector<std::string> args = {"import", dir.File("HOME.QFN"), Fixture("january.ofx")};
    args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
    return args;
  }
  bool CrashBefore(long n, const TempDir& dir);
};

TEST_P(ImportFaults, EveryFailingCallLeavesTheAccountAsBeforeOrAsAfter) {
  const Files after = After();
  const int errors[] = {ENOSPC, EIO, EDQUOT};
  for (int k = 0; k < platform::calls::KindCount; ++k) {
    const Kind kind = static_cast<Kind>(k);
    for (int error : errors) {
      for (long n = 1;; ++n) {
        TempDir dir;
        const Files before = Before(dir);
        platform::fault::Reset();
        platform::fault::FailNth(kind, n, error);
        const CliRun run = Cli(ImportArgs(dir));
        const long calls = platform::fault::CallsMade(kind);
        platform::fault::Reset();
        const std::string what = std::string(platform::fault::KindName(kind)) + " call " + std::to_string(n) +
                                 " fails with " + std::strerror(error) + ": " + run.Err;
        const Files now = qftest::AccountFiles(dir.Path());
        ASSERT_TRUE(run.Code == 0 || run.Code == 1) << what;
        if (run.Code == 1 && qftest::WritesToDisk(kind)) {
          EXPECT_NE(run.Err.find(": " + platform::WriteFailureReason(error)), std::string::npos) << what;
        }
        for (int other : errors) {
          if (other != error) {
            EXPECT_EQ(run.Err.find(platform::WriteFailureReason(other)), std::string::npos) << what;
          }
        }
        EXPECT_EQ(now, run.Code == 0 ? after : before) << what << qftest::Differences(now, run.Code == 0 ? after : before);
        RecoverAccountFiles(dir.File("HOME.QFN").c_str());
        EXPECT_EQ(qftest::AccountFiles(dir.Path()), now) << what;
        EXPECT_TRUE(qftest::WorkFiles(dir.Path()).empty()) << what;
        if (calls < n) break;  // the import ended before the failing call
      }
    }
  }
}

// Runs the import in a child killed just before its nth call of the file
// layer; false when it ran to its end first.
bool ImportFaults::CrashBefore(long n, const TempDir& dir) {
  const pid_t child = ::fork();
  if (child == 0) {
    platform::fault::Reset();
    platform::fault::CrashBeforeNth(n);
    ::_exit(Cli(ImportArgs(dir)).Code);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  EXPECT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << "crash before call " << n;
  return killed;
}

TEST_P(ImportFaults, ACrashBeforeAnyCallLeavesTheAccountAsBeforeOrAsAfterOnceRecovered) {
  const Files after = After();
  bool completed = false;
  for (long n = 1;; ++n) {
    TempDir dir;
    const Files before = Before(dir);
    const bool killed = CrashBefore(n, dir);
    const RecoveryResult recovery = RecoverAccountFiles(dir.File("HOME.QFN").c_str());
    completed = completed || recovery.Outcome == Recovery::Completed;
    const Files now = qftest::AccountFiles(dir.Path());
    EXPECT_TRUE(now == before || now == after) << "crash before call " << n << qftest::Differences(now, after);
    EXPECT_TRUE(qftest::WorkFiles(dir.Path()).empty()) << "crash before call " << n;
    if (!killed) break;
  }
  EXPECT_TRUE(completed) << "some crash came after the journal was in place";
}

TEST_P(ImportFaults, TheNextImportFinishesACrashedOneBeforeItReads) {
  const Files after = After();
  for (long n = 1;; ++n) {
    TempDir dir;
    Before(dir);
    const bool killed = CrashBefore(n, dir);
    const CliRun again = Cli(ImportArgs(dir));
    ASSERT_EQ(again.Code, 0) << "crash before call " << n << ": " << again.Err;
    EXPECT_EQ(qftest::AccountFiles(dir.Path()), after) << "crash before call " << n;
    // Work files of the crashed run would stay had the run not recovered them.
    EXPECT_TRUE(qftest::WorkFiles(dir.Path()).empty()) << "crash before call " << n;
    if (!killed) break;
  }
}

INSTANTIATE_TEST_SUITE_P(Imports, ImportFaults, ::testing::ValuesIn(kImports),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
