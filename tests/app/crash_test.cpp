// The program killed (SIGKILL) in the middle of Save of a full month, New
// Account, and Start New Year over a year of full months, at many points:
// once the next start's recovery has run, the account is exactly as before
// the command or exactly as after it, and no work file is left. Start New
// Year keeps the year it closes in a folder: as before, with that complete
// folder or none; as after, with exactly it; never a half one.
//
// CI kills at every call of the commit itself (and of Start New Year's copy
// of the year before it) and at points spread over the rest; QF_CRASH_ALL=1
// kills at every single call.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/file_set.h"
#include "platform/testing/driver.h"
#include "tests/search/account_fixture.h"
#include "tests/support/account_files.h"
#include "tests/support/kept_folders.h"

extern char** environ;

namespace {

using namespace platform::test;
using Files = std::map<std::string, std::string>;
using Kept = std::map<std::string, qftest::FolderFiles>;

constexpr int kFullMonth = 32767;

// A full month: every entry but the first `outstanding` cleared.
std::vector<fixture::Entry> FullMonth(int month, int outstanding) {
  std::vector<fixture::Entry> entries;
  entries.reserve(kFullMonth);
  for (int i = 0; i < kFullMonth; ++i)
    entries.push_back({std::to_string(1000 + i % 9000), std::to_string(month) + "/1/26", "Payee " + std::to_string(i),
                       "1.00", "", i >= outstanding});
  return entries;
}

struct Account {
  Files before;
  std::map<int, std::vector<fixture::Entry>> months;
};

// A year of full months; 2500 outstanding in each, so month 0 can take them all.
const std::map<int, std::vector<fixture::Entry>>& FullYear() {
  static const auto year = [] {
    std::map<int, std::vector<fixture::Entry>> months;
    for (int m = 0; m <= 12; ++m) months[m] = FullMonth(m, 2500);
    return months;
  }();
  return year;
}

// Runs the child on dir; the calls it made when it ran to the end, or -1
// when it was killed.
long RunChild(const std::string& command, const std::string& dir, long crashAt, const std::string& report) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e)
    if (std::strncmp(*e, "TMPDIR=", 7) != 0) env.emplace_back(*e);
  env.push_back("QF_CRASH_COMMAND=" + command);
  env.push_back("QF_CRASH_DIR=" + dir);
  env.push_back("QF_CRASH_AT=" + std::to_string(crashAt));
  env.push_back("QF_CRASH_REPORT=" + report);
  // What the killed child leaves in its temporary folder goes with the report's.
  env.push_back("TMPDIR=" + report.substr(0, report.rfind('/')));
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string program = QF_CRASH_CHILD;
  std::string filter = "--gtest_filter=CrashChild.RunsOneCommand";
  char* argv[] = {program.data(), filter.data(), nullptr};
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  EXPECT_EQ(posix_spawn(&pid, program.c_str(), &quiet, nullptr, argv, envp.data()), 0);
  posix_spawn_file_actions_destroy(&quiet);
  int status = 0;
  EXPECT_EQ(waitpid(pid, &status, 0), pid);
  if (WIFSIGNALED(status)) {
    EXPECT_EQ(WTERMSIG(status), SIGKILL) << command << " at " << crashAt;
    return -1;
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command << " at " << crashAt;
  long calls = 0;
  std::ifstream(report) >> calls;
  return calls;
}

// The points to kill at: every call of the last stretch (the commit, and
// what comes just before it), and an even spread over the rest; or every call.
std::set<long> CrashPoints(long calls, long commitStretch) {
  std::set<long> points;
  const bool all = std::getenv("QF_CRASH_ALL") != nullptr;
  for (long k = 1; k <= calls; ++k)
    if (all || k > calls - commitStretch || k <= 3 || k % std::max(1L, calls / 12) == 0) points.insert(k);
  return points;
}

// The account's own files: a carry file a killed Start New Year left is only
// a copy, replaced by the next run; a sync tool's conflict copy is put away
// after the commit that takes it in, and is counted apart (ConflictCopies).
Files AccountFilesOf(const std::string& dir) {
  Files files = qftest::AccountFiles(dir);
  files.erase("TEMPQFN.DAT");
  std::erase_if(files, [](const auto& file) { return file.first.find(".sync-conflict-") != std::string::npos; });
  return files;
}

// The conflict copies anywhere below dir, beside the account or put away:
// none is ever lost.
std::size_t ConflictCopies(const std::string& dir) {
  std::size_t count = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
    count += entry.path().filename().string().find(".sync-conflict-") != std::string::npos ? 1 : 0;
  return count;
}

// One run of the command that is not killed: the account before and after,
// the kept years it leaves, and the calls it makes.
struct CleanRun {
  Files before, after;
  Kept kept;
  long calls = 0;
};

CleanRun RunClean(const std::string& command, void (*write)(const TempDir&), const std::string& report) {
  CleanRun run;
  TempDir dir;
  write(dir);
  run.before = AccountFilesOf(dir.Path());
  run.calls = RunChild(command, dir.Path(), 0, report);
  run.after = AccountFilesOf(dir.Path());
  run.kept = qftest::KeptFolders(dir.Path());
  return run;
}

// retry: the command is run again once recovered, and must give the same
// account (and kept year) as one clean run. The last 40 calls are each a
// kill point, and with alone (the calls of a run without the part at the
// end that must be killed everywhere) every call after alone's as well.
void ExpectEveryCrashRecovers(const std::string& command, void (*write)(const TempDir&), bool retry = false,
                              long alone = 0) {
  TempDir reportDir;
  const std::string report = reportDir.File("calls");
  const auto [before, after, kept, calls] = RunClean(command, write, report);
  ASSERT_GT(calls, 0) << command;
  ASSERT_GT(calls, alone) << command;
  const long stretch = alone > 0 ? calls - alone + 40 : 40;
  ASSERT_NE(before, after) << command;
  // Start New Year keeps the year, as it was, in one folder; nothing else makes one.
  ASSERT_EQ(kept.size(), command == "newyear" ? 1u : 0u) << command;
  for (const auto& [name, files] : kept)
    EXPECT_TRUE(files == before) << command << ": " << name << qftest::Differences(files, before);
  for (long k : CrashPoints(calls, stretch)) {
    TempDir dir;
    write(dir);
    EXPECT_EQ(RunChild(command, dir.Path(), k, report), -1) << command << " was not killed before call " << k;
    const std::size_t copies = ConflictCopies(dir.Path());
    RecoverAccountFiles(dir.File("home.qfn").c_str());
    const Files recovered = AccountFilesOf(dir.Path());
    EXPECT_EQ(ConflictCopies(dir.Path()), copies) << command << " killed before call " << k;
    EXPECT_TRUE(recovered == before || recovered == after)
        << command << " killed before call " << k << " of " << calls << ":" << qftest::Differences(recovered, after);
    EXPECT_TRUE(qftest::WorkFiles(dir.Path()).empty()) << command << " killed before call " << k;
    const Kept keptNow = qftest::KeptFolders(dir.Path());
    EXPECT_TRUE(keptNow == kept || (recovered == before && keptNow.empty()))
        << command << " killed before call " << k << ":" << qftest::KeptDifferences(keptNow, kept);
    if (!retry) continue;
    EXPECT_GT(RunChild(command, dir.Path(), 0, report), 0) << command << " retried after call " << k;
    const Files retried = AccountFilesOf(dir.Path());
    EXPECT_TRUE(retried == after) << command << " retried after a kill before call " << k << ":"
                                  << qftest::Differences(retried, after);
    const Kept keptRetried = qftest::KeptFolders(dir.Path());
    EXPECT_TRUE(keptRetried == kept) << command << " retried after a kill before call " << k << ":"
                                     << qftest::KeptDifferences(keptRetried, kept);
  }
}

void WriteSmallYear(const TempDir& dir) { fixture::WriteAccount(dir, "home", "80000", fixture::ExampleYear()); }

void WriteSmallJanuary(const TempDir& dir) {
  fixture::WriteAccount(dir, "home", "80000",
                        {{1, {{"101", "1/2/26", "Grocer", "12.00", "", false}, {"102", "1/5/26", "Rent", "500.00", "", true}}}});
}

// January, and a copy of it a sync tool left that holds one check more.
void WriteJanuaryWithACopy(const TempDir& dir) {
  WriteSmallJanuary(dir);
  WriteFileBytes(dir.File("home1.sync-conflict-20270104-193453-V3UKCYT.dat"),
                 fixture::MonthBytes({{"101", "1/2/26", "Grocer", "12.00", "", true},
                                      {"102", "1/5/26", "Rent", "500.00", "", true},
                                      {"103", "1/9/26", "Power", "30.00", "", false}}));
}


// After the kill the folder is copied (cp -a: to a stick, another machine)
// or moved (a renamed home, a stick mounted elsewhere), or reached through a
// link to it or "..": recovery there makes the account as before or as
// after, and a copied folder's original is left exactly as the kill left it.
enum class Moved { Copied, Moved, Linked, DotDot };

void ExpectEveryCrashRecoversElsewhere(const std::string& command, void (*write)(const TempDir&)) {
  namespace fs = std::filesystem;
  TempDir reportDir;
  const std::string report = reportDir.File("calls");
  const CleanRun clean = RunClean(command, write, report);
  const Files& before = clean.before;
  const Files& after = clean.after;
  ASSERT_GT(clean.calls, 0) << command;
  for (Moved how : {Moved::Copied, Moved::Moved, Moved::Linked, Moved::DotDot}) {
    for (long k : CrashPoints(clean.calls, 40)) {
      TempDir root;
      const std::string books = root.File("books");
      fs::create_directory(books);
      fs::create_directory(root.File("elsewhere"));
      TempDir dir;
      write(dir);
      EXPECT_EQ(RunChild(command, dir.Path(), k, report), -1) << command << " was not killed before call " << k;
      fs::copy(dir.Path(), books, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
      const Files killed = qftest::AccountFiles(books);
      std::string place = books;
      if (how == Moved::Copied) {
        fs::copy(books, root.File("copy"), fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        place = root.File("copy");
      } else if (how == Moved::Moved) {
        fs::rename(books, root.File("moved"));
        place = root.File("moved");
      } else if (how == Moved::Linked) {
        fs::create_symlink(books, root.File("link"));
        place = root.File("link");
      } else {
        place = root.File("elsewhere") + "/../books";
      }
      RecoverAccountFiles((place + "/home.qfn").c_str());
      const Files recovered = AccountFilesOf(place);
      EXPECT_TRUE(recovered == before || recovered == after)
          << command << " killed before call " << k << ", then the folder elsewhere:" << qftest::Differences(recovered, after);
      EXPECT_TRUE(qftest::WorkFiles(place).empty()) << command << " killed before call " << k;
      if (how == Moved::Copied) {
        EXPECT_EQ(qftest::AccountFiles(books), killed) << "the original of the copy";
      }
    }
  }
}

// January and a statement of it: check 101 to tick, a service charge to add
// (which changes the account file too).
void WriteSmallJanuaryAndStatement(const TempDir& dir) {
  WriteSmallJanuary(dir);
  WriteFileBytes(dir.File("statement.csv"),
                 "Date,Check Number,Description,Amount\n01/06/2026,101,CHECK 101,-12.00\n"
                 "01/20/2026,,SERVICE CHARGE,-3.00\n");
}

TEST(CrashElsewhere, EachCommandKilledThenItsFolderCopiedMovedOrReachedAnotherWayRecoversThere) {
  ExpectEveryCrashRecoversElsewhere("save", WriteSmallJanuary);
  ExpectEveryCrashRecoversElsewhere("import", WriteSmallJanuaryAndStatement);
  ExpectEveryCrashRecoversElsewhere("newaccount", WriteSmallYear);
  ExpectEveryCrashRecoversElsewhere("newyear", WriteSmallYear);
}

void WriteFullJanuary(const TempDir& dir) {
  fixture::WriteAccount(dir, "home", "80000", {{1, FullMonth(1, kFullMonth)}});
}

void WriteFullYear(const TempDir& dir) { fixture::WriteAccount(dir, "home", "80000", FullYear()); }

TEST(Crash, SaveOfAFullMonthIsWholeOrNotAtAll) { ExpectEveryCrashRecovers("save", WriteFullJanuary); }

TEST(Crash, TakingInAConflictCopyIsWholeOrNotAtAll) { ExpectEveryCrashRecovers("takein", WriteJanuaryWithACopy); }
TEST(Crash, ImportStatementWithALineAddedIsWholeOrNotAtAll) {
  ExpectEveryCrashRecovers("import", WriteSmallJanuaryAndStatement);
}

TEST(Crash, NewAccountIsWholeOrNotAtAll) { ExpectEveryCrashRecovers("newaccount", WriteSmallYear); }

TEST(Crash, StartNewYearOverAYearOfFullMonthsIsWholeOrNotAtAll) {
  // The copy of the year comes just before the commit: every call of both
  // is a kill point.
  TempDir reportDir, dir;
  WriteFullYear(dir);
  const long alone = RunChild("newyearalone", dir.Path(), 0, reportDir.File("calls"));
  ASSERT_GT(alone, 0);
  ExpectEveryCrashRecovers("newyear", WriteFullYear, /*retry=*/true, alone);
}

}  // namespace
