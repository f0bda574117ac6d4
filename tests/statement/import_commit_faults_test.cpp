// Import Statement's commit with each system call of the file layer failing
// in turn (ENOSPC and EIO): the matches ticked and the service charge added
// either all land or none do, as the command says, and the recovery the
// next open makes leaves the account as before or as after, with no work
// file left.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sstream>

#include "cli/csv_layout.h"
#include "platform/file_calls.h"
#include "platform/file_set.h"
#include "platform/testing/driver.h"
#include "platform/testing/scripted_user.h"
#include "statement/import_preview.h"
#include "tests/cli/cli_support.h"
#include "tests/support/account_files.h"

namespace {

using Files = std::map<std::string, std::string>;
using platform::calls::Kind;
namespace cli = clitest;

void WriteJanuary(const platform::test::TempDir& dir, const cli::Months& months, const std::string& balance) {
  platform::test::WriteFileBytes(dir.File("HOME.QFN"), cli::AccountBytes(balance));
  for (int m = 0; m <= 12; ++m)
    platform::test::WriteFileBytes(dir.File("HOME" + std::to_string(m) + ".DAT"), cli::MonthBytes(months[m]));
}

// The import read and chosen without faults: every match, and the service charge.
void Prepare(const platform::test::TempDir& dir, ImportWork& work, ImportChoice& choice) {
  ImportOptions options;
  options.Account = dir.File("HOME.QFN");
  options.Statement = std::string(QF_FIXTURES) + "/cli/january.ofx";
  CsvPreset("us-signed", options.Layout);
  Problem problem;
  std::ostringstream err;
  const YearReader read = [&](AccountYear& year, Problem& p, const EntryFilter& keep) {
    return ReadAccountYear(options.Account, year, p, keep);
  };
  ASSERT_EQ(PrepareImport(options, read, work, problem, err), ExitDone) << Describe(problem);
  const std::vector<PreviewRow> rows = PreviewRows(work);
  std::vector<bool> ticked;
  for (const PreviewRow& row : rows) ticked.push_back(row.Tick == 1 || row.What == PreviewRow::Addable);
  choice = ChoiceOf(rows, ticked);
  ASSERT_EQ(choice.Lines.size(), 1u);
}

TEST(ImportCommitFaults, EveryFailingCallLeavesTheAccountAsBeforeOrAsAfter) {
  // A clean commit: the account as expected, and the balance record it wrote with it.
  Files after;
  {
    platform::test::TempDir expected, dir;
    WriteJanuary(expected, cli::JanuaryMonthsAfterAdding(), cli::JanuaryBalanceAfterAdding);
    WriteJanuary(dir, cli::JanuaryMonths(), cli::JanuaryBalance);
    ImportWork work;
    ImportChoice choice;
    Prepare(dir, work, choice);
    std::string summary;
    Problem problem;
    platform::test::ScriptedUser user;
    ASSERT_EQ(CommitImportChoice(work, choice, summary, problem), ImportOutcome::Changed) << Describe(problem);
    after = qftest::AccountFiles(dir.Path());
    Files account = after;
    EXPECT_EQ(account.erase(".HOME.QFN.qf-balance"), 1u);
    EXPECT_EQ(account, qftest::AccountFiles(expected.Path()));
  }
  for (int k = 0; k < platform::calls::KindCount; ++k) {
    const Kind kind = static_cast<Kind>(k);
    for (int error : {ENOSPC, EIO}) {
      for (long n = 1;; ++n) {
        platform::test::TempDir dir;
        WriteJanuary(dir, cli::JanuaryMonths(), cli::JanuaryBalance);
        const Files before = qftest::AccountFiles(dir.Path());
        ImportWork work;
        ImportChoice choice;
        Prepare(dir, work, choice);
        platform::test::ScriptedUser user;
        user.AnswerEveryOtherBox(IDOK);
        std::string summary;
        Problem problem;
        platform::fault::Reset();
        platform::fault::FailNth(kind, n, error);
        const ImportOutcome outcome = CommitImportChoice(work, choice, summary, problem);
        const long calls = platform::fault::CallsMade(kind);
        platform::fault::Reset();
        const std::string what = std::string(platform::fault::KindName(kind)) + " call " + std::to_string(n) +
                                 " fails with " + std::strerror(error) + ": " + Describe(problem);
        ASSERT_NE(outcome, ImportOutcome::NothingToChange) << what;
        const bool changed = outcome == ImportOutcome::Changed;
        const Files now = qftest::AccountFiles(dir.Path());
        // Recorded but not all in place: the next open completes it.
        RecoverAccountFiles(dir.File("HOME.QFN").c_str());
        const Files recovered = qftest::AccountFiles(dir.Path());
        EXPECT_EQ(recovered, changed ? after : before) << what << qftest::Differences(recovered, changed ? after : before);
        if (!changed) {
          EXPECT_EQ(now, before) << what;
        }
        EXPECT_TRUE(qftest::WorkFiles(dir.Path()).empty()) << what;
        if (calls < n) break;
      }
    }
  }
}

}  // namespace
