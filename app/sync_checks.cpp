// The questions about conflict copies and a torn set of files.
#include "app/sync_checks.h"

#include <string>
#include <vector>

#include "data/balance_record.h"
#include "data/conflict_copies.h"
#include "data/interrupted_work.h"
#include "data/month_file.h"
#include "data/open_account_state.h"
#include "data/sync_texts.h"
#include "platform/file_set.h"
#include "platform/services.h"

namespace {

constexpr std::size_t ShownEntries = 10;

// Works through the plan from the least to the most that can be done: silent when there is nothing
// to report, a plain notice when nothing can or may be taken, and a question only when entries can
// be taken in and the resulting balance is known.
void OfferConflictCopies(HWND owner, int month) {
  MergePlan plan;
  if (!PlanConflictCopies(AccountPath, month, plan) || plan.Empty()) return;
  const std::string found = "A sync tool left copies of the files of " + FileNameOf(AccountPath) + " beside them:\n\n" +
                            DescribeCopies(plan, ShownEntries);
  if (!plan.AnyToTake()) {
    MessageBox(owner, found.c_str(), "Conflict Copies", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (!plan.BalanceKnown) {
    MessageBox(owner, (found + "\nA month file of the account cannot be read, so the copies are left as they are.").c_str(),
               "Conflict Copies", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  const std::string folder = ConflictCopiesFolder(AccountPath);
  const std::string question = found + "\nTake these entries into their months and set the balance to " +
                               Dollars(plan.Balance) + ", the balance the entries give? The copies are then moved to "
                               "the folder \"" + folder + "\" beside the account. No leaves everything as it is.";
  // Any answer but Yes, a failed message box included, leaves the files alone.
  if (MessageBox(owner, question.c_str(), "Conflict Copies", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  std::vector<std::string> notMoved;
  std::string movedTo;
  if (!TakeInConflictCopies(AccountPath, plan, notMoved, movedTo)) {
    MessageBox(owner, "The copies could not be taken in. No file was changed.", "Error", MB_ICONEXCLAMATION);
    return;
  }
  // Full success is silent; only copies left behind are reported, since the entries themselves are
  // already in.
  if (notMoved.empty()) return;
  std::string names;
  // The separator goes before each name but the first, giving "a, b".
  for (const std::string& name : notMoved) names += (names.empty() ? "" : ", ") + name;
  MessageBox(owner,
             ("The entries were taken in, but " + names + " could not be moved to the folder \"" + movedTo +
              "\". Move or delete it yourself; until then it is offered again, with nothing left to take in.")
                 .c_str(),
             "Conflict Copies", MB_OK | MB_ICONEXCLAMATION);
}

// Says nothing unless the check finds the balance wrong.
void OfferEntriesBalance(HWND owner) {
  const BalanceFinding finding = CheckBalanceRecord(AccountPath);
  if (!finding.BalanceWrong()) return;
  const std::string question = DescribeTornSet(finding, FileNameOf(AccountPath)) + "\n\nSet the balance to " +
                               Dollars(finding.FromEntries) +
                               ", the balance the entries give? No leaves the balance as it is.";
  if (MessageBox(owner, question.c_str(), "Balance", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  // Balance is changed before staging because StageAccountFile is handed no figure; the old value
  // is kept so that a failed save can put it back.
  const std::int32_t was = Balance;
  Balance = static_cast<std::int32_t>(finding.FromEntries);
  FileSet files("Balance", AccountPath);
  // A failed staging skips the commit, and either failure ends in the same restore and message.
  if (!StageAccountFile(files) || !CommitOrReportRecorded(files, AccountPath, RecordBasis::OnDisk)) {
    Balance = was;
    MessageBox(owner, "File save error!", "Error", MB_ICONEXCLAMATION);
  }
}

}  // namespace

// Copies go first because taking them in changes the entries and the balance, which the second
// check then reads from the account as it now stands. The second check runs whatever the answer to
// the first, and month does not narrow it.
void CheckSyncedAccount(HWND owner, int month) {
  OfferConflictCopies(owner, month);
  OfferEntriesBalance(owner);
}
