/*
 * Secures an account before a command works on it: the path is set, the locks are taken,
 * interrupted work is finished, and then the year is read. Each step stops the chain when it
 * fails. The locks belong to the guard, so the caller keeps it alive until its own writing is
 * over.
 */
#include "cli/account_guard.h"

#include <cstring>
#include <string>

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
  if (access != AccountAccess::Read) {
    // Whatever the environment of the program or of another run: the
    // account's folder is held by whoever writes it or has it open.
    folder_ = platform::LockAccountFolder(AccountPath);
    if (folder_->HeldElsewhere()) {
      folder_.reset();
      lock_.reset();
      return Fail(problem, "", 0,
                  "the account's folder is in use by Quillfen or by another quillfen-cli; close it first, since it "
                  "would save its open month over the marks. Nothing was changed.");
    }
    // A folder held elsewhere has already been refused, so what is left here is a folder that
    // could not be locked at all. WriteWithoutLock falls through and goes on with no folder lock
    // behind it.
    if (folder_->state() == platform::FolderLock::State::Unavailable && access == AccountAccess::Write) {
      const int error = folder_->error();
      folder_.reset();
      lock_.reset();
      return Fail(problem, "", 0,
                  "the account's folder cannot be locked (" +
                      std::string(error != 0 ? std::strerror(error) : "it cannot be opened") +
                      "), so it cannot be told that Quillfen or another quillfen-cli is not writing it. Nothing was "
                      "changed; give --no-lock to write all the same.");
    }
  }
  // Messages of the recovery go to standard error, as the program's boxes.
  if (!FinishInterruptedWork(nullptr, AccountPath))
    return Fail(problem, Utf8FromAnsi(AccountPath), 0, "interrupted work in the account's files could not be finished");
  return true;
}

bool ReadGuardedYear(const std::string& accountArgument, AccountAccess access, AccountGuard& guard, AccountYear& year,
                     Problem& problem, const EntryFilter& keep) {
  // The order matters: Take locks the folder of AccountPath and recovers its files, so the path
  // must be set before it, and the year must be read after it to hold the recovered files.
  return SetAccountPath(accountArgument, problem) && guard.Take(access, problem) &&
         ReadAccountYear(accountArgument, year, problem, keep);
}
