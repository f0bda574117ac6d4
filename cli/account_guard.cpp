#include "cli/account_guard.h"

#include "cli/lock_holder.h"
#include "cli/text.h"
#include "data/interrupted_work.h"
#include "data/open_account_state.h"

bool AccountGuard::Take(AccountAccess access, Problem& problem) {
  lock_ = std::make_unique<platform::InstanceLock>(ProgramLockName);
  if (lock_->HeldElsewhere()) {
    lock_.reset();
    if (access == AccountAccess::Read) return true;
    return Fail(problem, "", 0, LockHeldText(platform::InstanceLock::PathFor(ProgramLockName)));
  }
  // Messages of the recovery go to standard error, as the program's boxes.
  if (!FinishInterruptedWork(nullptr, AccountPath))
    return Fail(problem, Utf8FromAnsi(AccountPath), 0, "interrupted work in the account's files could not be finished");
  return true;
}

bool ReadGuardedYear(const std::string& accountArgument, AccountAccess access, AccountGuard& guard, AccountYear& year,
                     Problem& problem, const EntryFilter& keep) {
  return SetAccountPath(accountArgument, problem) && guard.Take(access, problem) &&
         ReadAccountYear(accountArgument, year, problem, keep);
}
