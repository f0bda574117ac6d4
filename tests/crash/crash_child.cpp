// The child of the crash test: runs one command on an account directory and
// is killed by the file layer's seam just before its Nth system call, as a
// power cut or a kill -9 there would stop it. Not a test of its own: the
// crash test starts it with
//   QF_CRASH_COMMAND  save | newaccount | newyear | newyearalone (without
//                     keeping the year, to count the calls of the copy) |
//                     takein (the conflict copies beside it taken in) |
//                     import (statement.csv: its matches ticked and its
//                     lines with no entry added)
//   QF_CRASH_DIR      the account's directory (home.qfn and its months)
//   QF_CRASH_AT       the call to die before (0: run to the end)
//   QF_CRASH_REPORT   a file that receives the calls made, when it ends
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "data/account_file.h"
#include "data/check_list.h"
#include "data/conflict_copies.h"
#include "data/month_file.h"
#include "data/open_account_state.h"
#include "periods/new_account_files.h"
#include "periods/kept_year.h"
#include "periods/start_new_year_carry.h"
#include "platform/file_calls.h"
#include "platform/files.h"
#include "platform/testing/scripted_user.h"
#include "statement/import_preview.h"
#include "tests/support/account_files.h"

namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : value;
}

// The open month as Save finds it: January read, its last check changed.
void OpenJanuaryWithANewCheck(const std::string& dir) {
  std::snprintf(AccountPath, sizeof AccountPath, "%s/home.qfn", dir.c_str());
  ASSERT_TRUE(ReadAccountFile(nullptr));
  MonthFilePath(1, MonthPath, sizeof MonthPath, ".dat");
  HFILE month = _lopen(MonthPath, OF_READ);
  ASSERT_NE(month, HFILE_ERROR);
  ASSERT_EQ(ReadMonthFile(month), MonthLoad::Complete);
  _lclose(month);
  ASSERT_NE(CheckTail, nullptr);
  std::strcpy(CheckTail->Amount, "23.10");
  Balance -= 2310;
  MonthSaved = false;
}

// Import Statement's work read before the kill can come: everything it
// offers ticked, every line it can add chosen.
struct ImportRun {
  ImportWork work;
  ImportChoice choice;
};

void PrepareImportOf(const std::string& dir, ImportRun& run) {
  ImportOptions options;
  options.Account = dir + "/home.qfn";
  options.Statement = dir + "/statement.csv";
  ASSERT_TRUE(CsvPreset("us-signed", options.Layout));
  Problem problem;
  std::ostringstream err;
  const YearReader read = [&](AccountYear& year, Problem& p, const EntryFilter& keep) {
    return ReadAccountYear(options.Account, year, p, keep);
  };
  ASSERT_EQ(PrepareImport(options, read, run.work, problem, err), ExitDone) << Describe(problem) << err.str();
  const std::vector<PreviewRow> rows = PreviewRows(run.work);
  std::vector<bool> ticked;
  for (const PreviewRow& row : rows) ticked.push_back(row.Tick == 1 || row.What == PreviewRow::Addable);
  run.choice = ChoiceOf(rows, ticked);
}

TEST(CrashChild, RunsOneCommand) {
  const std::string command = Env("QF_CRASH_COMMAND");
  const std::string dir = Env("QF_CRASH_DIR");
  if (command.empty() || dir.empty()) GTEST_SKIP() << "started by the crash test only";
  ASSERT_EQ(::chdir(dir.c_str()), 0);
  platform::test::ScriptedUser user;
  user.AnswerEveryOtherBox(IDYES);
  ResetGlobals();
  if (command == "save") OpenJanuaryWithANewCheck(dir);
  if (command.rfind("newyear", 0) == 0) std::snprintf(AccountPath, sizeof AccountPath, "%s/home.qfn", dir.c_str());
  MergePlan plan;
  if (command == "takein") {
    std::snprintf(AccountPath, sizeof AccountPath, "%s/home.qfn", dir.c_str());
    AccountBaseFromPath();
    ASSERT_TRUE(ReadAccountFile(nullptr));
    ASSERT_TRUE(PlanConflictCopies(AccountPath, -1, plan));
    ASSERT_TRUE(plan.AnyToTake());
  }
  ImportRun import;
  if (command == "import") PrepareImportOf(dir, import);
  platform::fault::Reset();
  platform::fault::CrashBeforeNth(std::atol(Env("QF_CRASH_AT").c_str()));
  bool done = false;
  KeptYear kept;
  if (command == "save") done = SaveMonthAndAccount(MonthPath, MonthHandle);
  if (command == "newaccount") done = CreateAccountFiles(qftest::AnotherAccount(), nullptr) == AccountFilesResult::Created;
  if (command == "newyear") done = CarryOverYear(nullptr, &kept);
  if (command == "newyearalone") done = CarryOverYear(nullptr, nullptr);
  std::vector<std::string> notMoved;
  std::string folder;
  if (command == "takein") done = TakeInConflictCopies(AccountPath, plan, notMoved, folder);
  if (command == "import") {
    std::string summary;
    Problem problem;
    done = CommitImportChoice(import.work, import.choice, summary, problem) == ImportOutcome::Changed;
  }
  const long calls = platform::fault::AllCallsMade();
  platform::fault::Reset();
  EXPECT_TRUE(done) << command;
  if (FILE* report = std::fopen(Env("QF_CRASH_REPORT").c_str(), "w")) {
    std::fprintf(report, "%ld\n", calls);
    std::fclose(report);
  }
  MonthSaved = true;
}

}  // namespace
