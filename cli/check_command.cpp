// check ACCOUNT: what a sync tool left in the account's folder: a set of
// files not all written by one save, and every conflict copy with the
// entries it would take in. Exit 1 when there is something to do.
#include <ostream>

#include "cli/account_guard.h"
#include "cli/commands.h"
#include "cli/text.h"
#include "data/balance_record.h"
#include "data/conflict_copies.h"
#include "data/open_account_state.h"
#include "data/sync_texts.h"

// Only a torn set stops the caller. An account whose record is missing or unreadable passes, so
// one that has no record yet can still be worked on.
bool TornSetProblem(const std::string& shown, Problem& problem) {
  const BalanceFinding finding = CheckBalanceRecord(AccountPath);
  if (finding.State != BalanceState::Torn) return true;
  std::string files;
  for (const std::string& name : finding.Changed) files += (files.empty() ? "" : ", ") + Utf8FromAnsi(name.c_str());
  return Fail(problem, shown, 0,
              "its files were not all written by the same save (" + files +
                  " changed since); nothing was changed. Open the account in Quillfen, or see quillfen-cli check");
}

// Returns the balance passed in unless the set is torn and finding.Unread is not set; then the sum
// its entries give replaces it. The notice goes to err, apart from the exported data, and only
// when the two figures differ: 100.00 recorded against 87.50 from the entries prints it and
// returns the 87.50.
std::int64_t BalanceFromEntries(std::int64_t balance, std::ostream& err) {
  const BalanceFinding finding = CheckBalanceRecord(AccountPath);
  if (finding.State != BalanceState::Torn || finding.Unread) return balance;
  if (finding.FromEntries != finding.Recorded)
    err << "quillfen-cli: " << Utf8FromAnsi(AccountPath) << ": the balance in the account file ("
        << Dollars(finding.Recorded) << ") is not the one its entries give (" << Dollars(finding.FromEntries)
        << "); the export uses " << Dollars(finding.FromEntries) << "\n";
  return finding.FromEntries;
}

int RunCheck(const CheckOptions& options, std::ostream& out, std::ostream& err) {
  Problem problem;
  AccountGuard guard;
  AccountYear year;
  if (!ReadGuardedYear(options.Account, AccountAccess::Read, guard, year, problem)) return ReportProblem(problem, err);
  bool toDo = false;
  const BalanceFinding finding = CheckBalanceRecord(AccountPath);
  if (finding.State == BalanceState::NoRecord)
    out << year.Shown << ": no balance record yet (the next save writes one).\n";
  if (finding.State == BalanceState::Unreadable)
    out << year.Shown << ": its balance record cannot be read; the next save writes it again.\n";
  if (finding.State == BalanceState::Torn) {
    toDo = true;
    out << Utf8FromAnsi(DescribeTornSet(finding, FileNameOf(AccountPath)).c_str()) << "\n";
  }
  MergePlan plan;
  // Without the month files there is nothing to compare the copies with, so this ends the command
  // as a failure and not as a finding.
  if (!PlanConflictCopies(AccountPath, -1, plan)) {
    Fail(problem, year.Shown, 0, "a month file cannot be read to compare the conflict copies with");
    return ReportProblem(problem, err);
  }
  if (!plan.Empty()) {
    toDo = true;
    out << "Conflict copies:\n" << Utf8FromAnsi(DescribeCopies(plan, static_cast<std::size_t>(-1)).c_str());
    // The balance is promised only when there are entries to take in and the plan could work it
    // out.
    if (plan.AnyToTake() && plan.BalanceKnown)
      out << "Taken in, the balance would be " << Dollars(plan.Balance) << ". Open the account in Quillfen to take them in.\n";
  }
  if (!toDo) out << year.Shown << ": every file is as its last save wrote it, and no conflict copy is there.\n";
  // A finding shares its exit code with data errors, so a script sees that something needs doing
  // without reading the text.
  return toDo ? ExitDataError : ExitDone;
}
