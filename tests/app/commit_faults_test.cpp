// Every command that writes several files of an account, with each system
// call of the file layer failing in turn (ENOSPC, EIO and EDQUOT at the Nth
// open, listing, read, write, fsync, rename, directory fsync, close, unlink,
// mkdir, rmdir, and the setting of a new file's mode, owner and times):
// either the command says it failed and every file is as before, or it says
// it succeeded and every file is as after; a failure's message gives the
// reason of the error injected as its second line (always, where a call
// that writes failed); and once the next start's
// recovery has run, the account is exactly one of the two, with no work
// file left behind. Start New Year keeps the year it closes: as before, at
// most the one complete kept folder (or none), as after, exactly that one;
// a retry once recovered gives the clean run's year and that folder alone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "app/qf_app.h"
#include "data/check_list.h"
#include "data/open_account_state.h"
#include "periods/new_account_files.h"
#include "platform/file_calls.h"
#include "platform/file_set.h"
#include "platform/write_failure.h"
#include "platform/testing/driver.h"
#include "platform/testing/scripted_user.h"
#include "tests/search/account_fixture.h"
#include "tests/support/account_files.h"
#include "tests/support/kept_folders.h"
#include "tests/support/write_calls.h"

namespace {

using namespace platform::test;
using Files = std::map<std::string, std::string>;
using Kept = std::map<std::string, qftest::FolderFiles>;
using platform::calls::Kind;

enum class Outcome { Success, Failure, Other };

struct Command {
  const char* name;
  std::function<void(const TempDir&)> prepare;  // the account before the command
  // Steps before the command proper (not failed); then the command itself.
  std::function<void(ScriptedUser&, const TempDir&)> before;
  std::function<Outcome(ScriptedUser&, const TempDir&)> run;
  bool retried = false;  // run once more after a failure, which must give the clean run's result
  // The command's own failure shows no box (its dialog does): its reason is
  // the one the file layer holds for that box.
  bool reasonInBox = true;
};

// A box shows text: its first line, a reason line after it or not.
bool Shown(const ScriptedUser& user, const std::string& text) {
  for (const std::string& box : user.Boxes())
    if (box.rfind(text + "|", 0) == 0 || box.rfind(text + "\n", 0) == 0) return true;
  return false;
}

Outcome FromBoxes(const ScriptedUser& user, const char* success, std::initializer_list<const char*> failures) {
  if (Shown(user, success)) return Outcome::Success;
  for (const char* failure : failures)
    if (Shown(user, failure)) return Outcome::Failure;
  return Outcome::Other;
}

void WriteYear(const TempDir& dir) {
  fixture::WriteAccount(dir, "home", "80000", fixture::ExampleYear());
}

const Command Save{
    "Save", WriteYear,
    [](ScriptedUser& user, const TempDir& dir) {
      fixture::QueueOpen(user, dir.File("home.qfn"));
      ASSERT_TRUE(ChooseMenu(105));
      auto* check = new CheckRec{};
      std::strcpy(check->Number, "0104");
      std::strcpy(check->Date, "1/9/26");
      std::strcpy(check->Payee, "Grocer");
      std::strcpy(check->Amount, "23.10");
      AppendCheck(check);
      Balance -= 2310;
      MonthSaved = false;
    },
    [](ScriptedUser& user, const TempDir&) {
      ChooseMenu(106);
      return FromBoxes(user, "File Saved", {"File save error!"});
    }};

// The account's files of another owner and group (a shared folder's, as
// root finds them): the new files are given the old ones' owner and group.
// Without the right to change them, a plain Save.
void WriteYearOfAnotherOwner(const TempDir& dir) {
  WriteYear(dir);
  for (const auto& [name, bytes] : qftest::AccountFiles(dir.Path()))
    if (::chown(dir.File(name).c_str(), 65534, 65534) != 0) return;
}

const Command SaveOfAnotherOwner{"Save Of Another Owner", WriteYearOfAnotherOwner, Save.before, Save.run};

const Command NewAccount{
    "New Account", WriteYear, [](ScriptedUser&, const TempDir&) {},
    [](ScriptedUser& user, const TempDir&) {
      // HOME replaces the account there.
      const AccountFilesResult made = CreateAccountFiles(qftest::AnotherAccount(), nullptr);
      if (made == AccountFilesResult::Created) return Shown(user, "New Account Files Created") ? Outcome::Success : Outcome::Other;
      return made == AccountFilesResult::Failed ? Outcome::Failure : Outcome::Other;
    },
    false, false};

Outcome RunStartNewYear(ScriptedUser& user, const TempDir& dir) {
  user.ExpectBox("Are you sure you want to start a new year?", "Verify", IDYES)
      .ExpectBox("Did you backup your data files?", "Verify", IDYES)
      .ExpectBox("This function will delete your Quillfen data!", "Verify", IDOK)
      .ChooseFile(dir.File("home.qfn"));
  ChooseMenu(160);
  const std::string created = qftest::NewYearCreated(dir.File("home 2026"));
  return FromBoxes(user, created.c_str(), {"File open or create error!", "File open error!"});
}

const Command StartNewYear{"Start New Year", WriteYear, [](ScriptedUser&, const TempDir&) {}, RunStartNewYear, true};

// Months longer than one read of the file layer, so that reads fail part
// way through a month and not only at its open.
void WriteYearOfLongMonths(const TempDir& dir) {
  std::map<int, std::vector<fixture::Entry>> year = fixture::ExampleYear();
  for (int month : {0, 3}) {
    for (int i = 0; i < 1500; ++i)
      year[month].push_back({std::to_string(2000 + i), "3/12/26", "Payee of a long month", "12.34", "memo", i % 2 == 0});
  }
  fixture::WriteAccount(dir, "home", "80000", year);
}

const Command StartNewYearLongMonths{
    "Start New Year Long Months", WriteYearOfLongMonths, [](ScriptedUser&, const TempDir&) {}, RunStartNewYear, true};

// One run of the command in a fresh directory, with the nth call of kind
// failing (n = 0: none). Returns the calls of that kind the command made.
struct CommandRun {
  Files before, after, recovered, retried;
  Kept keptAfter, keptRecovered, keptRetried;
  Outcome outcome = Outcome::Other;
  Outcome retryOutcome = Outcome::Other;
  long calls = 0;
  std::vector<std::string> leftOver;
  std::vector<std::string> boxes;
  std::vector<std::string> reasons;  // the second lines of the boxes (or the layer's reason)
};

// The second line of each box that has one ("text\nreason|caption").
std::vector<std::string> ReasonLines(const std::vector<std::string>& boxes) {
  std::vector<std::string> reasons;
  for (const std::string& box : boxes) {
    const std::size_t line = box.find('\n');
    if (line != std::string::npos) reasons.push_back(box.substr(line + 1, box.rfind('|') - line - 1));
  }
  return reasons;
}


CommandRun RunOnce(const Command& command, Kind kind, long n, int error) {
  CommandRun run;
  TempDir dir;
  command.prepare(dir);
  run.before = qftest::AccountFiles(dir.Path());
  {
    auto app = std::make_unique<QFApp>();
    EXPECT_TRUE(app->Initialize());
    ScriptedUser user;
    command.before(user, dir);
    run.before = qftest::AccountFiles(dir.Path());
    user.AnswerEveryOtherBox(IDYES);  // OK where a box has no Yes
    platform::fault::Reset();
    if (n > 0) platform::fault::FailNth(kind, n, error);
    run.outcome = command.run(user, dir);
    run.calls = platform::fault::CallsMade(kind);
    platform::fault::Reset();
    run.after = qftest::AccountFiles(dir.Path());
    run.boxes = user.Boxes();
    run.reasons = ReasonLines(run.boxes);
    const platform::WriteFailure held = platform::TakeWriteFailure();
    if (!command.reasonInBox && run.outcome == Outcome::Failure && held.error != 0)
      run.reasons.push_back(platform::WriteFailureReason(held.error));
    MonthSaved = true;  // the frame closes without asking
    app.reset();
  }
  run.keptAfter = qftest::KeptFolders(dir.Path());
  RecoverAccountFiles(dir.File("home.qfn").c_str());
  run.recovered = qftest::AccountFiles(dir.Path());
  run.keptRecovered = qftest::KeptFolders(dir.Path());
  run.leftOver = qftest::WorkFiles(dir.Path());
  if (command.retried && n > 0 && run.outcome != Outcome::Success) {
    auto app = std::make_unique<QFApp>();
    EXPECT_TRUE(app->Initialize());
    ScriptedUser user;
    command.before(user, dir);
    user.AnswerEveryOtherBox(IDYES);
    run.retryOutcome = command.run(user, dir);
    MonthSaved = true;
    app.reset();
    run.retried = qftest::AccountFiles(dir.Path());
    run.keptRetried = qftest::KeptFolders(dir.Path());
  }
  return run;
}

// The loop fails each kind only where a command makes its calls: the new
// files' mode, owner and times are set through the seam.
TEST(CommitFaultsReach, TheModeOwnerAndTimesOfNewFiles) {
  EXPECT_GT(RunOnce(Save, Kind::Chmod, 0, 0).calls, 0);
  EXPECT_GT(RunOnce(StartNewYear, Kind::SetTimes, 0, 0).calls, 0) << "the kept year's copies keep their times";
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file another owner";
  EXPECT_GT(RunOnce(SaveOfAnotherOwner, Kind::Chown, 0, 0).calls, 0);
}

// As before the command: no kept folder, or the complete one.
bool KeptAsBefore(const Kept& kept, const Kept& clean) { return kept.empty() || kept == clean; }

std::string Describe(const Command& c, Kind kind, long n, int error, const CommandRun& run) {
  std::string out = std::string(c.name) + ": call " + std::to_string(n) + " of " + platform::fault::KindName(kind) +
                    " fails with " + std::strerror(error) + "; boxes:";
  for (const std::string& b : run.boxes) out += " [" + b + "]";
  return out;
}

// One command with one kind of call failing with one error: each is its own
// test, so that the long loops run side by side.
class CommitFaults : public ::testing::TestWithParam<std::tuple<const Command*, int, int>> {};

TEST_P(CommitFaults, EveryFailingCallLeavesTheAccountAsBeforeOrAsAfter) {
  const Command& command = *std::get<0>(GetParam());
  const Kind kind = static_cast<Kind>(std::get<1>(GetParam()));
  const int error = std::get<2>(GetParam());
  const CommandRun clean = RunOnce(command, Kind::Open, 0, 0);
  ASSERT_EQ(clean.outcome, Outcome::Success) << command.name;
  ASSERT_NE(clean.before, clean.after) << command.name << " changes the account";
  if (command.retried) {
    // The year kept: the account's files as they were, in one folder.
    ASSERT_EQ(clean.keptAfter.size(), 1u) << command.name;
    EXPECT_TRUE(clean.keptAfter.begin()->second == clean.before)
        << command.name << qftest::Differences(clean.keptAfter.begin()->second, clean.before);
  }
  const Files& before = clean.before;
  const Files& after = clean.after;
  for (long n = 1;; ++n) {
    const CommandRun run = RunOnce(command, kind, n, error);
    const std::string what = Describe(command, kind, n, error, run);
    ASSERT_EQ(run.before, before) << what;
    ASSERT_NE(run.outcome, Outcome::Other) << what;
    for (const std::string& reason : run.reasons) EXPECT_EQ(reason, platform::WriteFailureReason(error)) << what;
    if (run.outcome == Outcome::Failure && qftest::WritesToDisk(kind)) {
      EXPECT_EQ(run.reasons.size(), 1u) << what << ": the reason";
    }
    if (run.outcome == Outcome::Success) {
      EXPECT_TRUE(run.reasons.empty()) << what;
    }
    if (run.outcome == Outcome::Success) {
      EXPECT_EQ(run.after, after) << what << qftest::Differences(run.after, after);
    } else {
      EXPECT_EQ(run.after, before) << what << qftest::Differences(run.after, before);
    }
    EXPECT_TRUE(run.recovered == before || run.recovered == after) << what;
    EXPECT_EQ(run.recovered, run.outcome == Outcome::Success ? after : before) << what;
    EXPECT_TRUE(run.leftOver.empty()) << what << ": " << run.leftOver.front();
    if (run.outcome == Outcome::Success) {
      EXPECT_TRUE(run.keptAfter == clean.keptAfter) << what << qftest::KeptDifferences(run.keptAfter, clean.keptAfter);
      EXPECT_TRUE(run.keptRecovered == clean.keptAfter)
          << what << qftest::KeptDifferences(run.keptRecovered, clean.keptAfter);
    } else {
      EXPECT_TRUE(KeptAsBefore(run.keptAfter, clean.keptAfter))
          << what << qftest::KeptDifferences(run.keptAfter, clean.keptAfter);
      EXPECT_TRUE(KeptAsBefore(run.keptRecovered, clean.keptAfter))
          << what << qftest::KeptDifferences(run.keptRecovered, clean.keptAfter);
    }
    if (command.retried && run.outcome != Outcome::Success) {
      EXPECT_EQ(run.retryOutcome, Outcome::Success) << what << ", retried";
      EXPECT_EQ(run.retried, after) << what << ", retried" << qftest::Differences(run.retried, after);
      EXPECT_TRUE(run.keptRetried == clean.keptAfter)
          << what << ", retried" << qftest::KeptDifferences(run.keptRetried, clean.keptAfter);
    }
    if (run.calls < n) break;  // the command finished without reaching the failing call
  }
}

INSTANTIATE_TEST_SUITE_P(Commands, CommitFaults,
                         ::testing::Combine(::testing::Values(&Save, &SaveOfAnotherOwner, &NewAccount, &StartNewYear,
                                                              &StartNewYearLongMonths),
                                            ::testing::Range(0, platform::calls::KindCount),
                                            ::testing::Values(ENOSPC, EIO, EDQUOT)),
                         [](const ::testing::TestParamInfo<std::tuple<const Command*, int, int>>& info) {
                           std::string name = std::get<0>(info.param)->name;
                           name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
                           std::string kind = platform::fault::KindName(static_cast<Kind>(std::get<1>(info.param)));
                           kind.erase(std::remove_if(kind.begin(), kind.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }),
                                      kind.end());
                           const int error = std::get<2>(info.param);
                           return name + "_" + kind + (error == EIO ? "_EIO" : error == EDQUOT ? "_EDQUOT" : "_ENOSPC");
                         });

}  // namespace
