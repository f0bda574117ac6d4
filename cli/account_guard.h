// The companion command's hold on an account while it works: the program's
// own single-instance lock, so that the command never writes while Quillfen
// runs (the program would save its open month over the change) and the
// program does not start while the command writes; for a write, the lock of
// the account's folder as well, which the program holds while it has an
// account of that folder open, in whatever environment; and, under them, the
// work a crash interrupted finished first, as the program does before it
// reads an account.
//
// Does not: read or write the account's files itself.
#pragma once

#include <memory>

#include "cli/account_year.h"
#include "cli/problem.h"
#include "platform/folder_lock.h"
#include "platform/instance_lock.h"

// The lock's name: the application object's name, as the program takes it.
inline constexpr const char ProgramLockName[] = "Quillfen";

// WriteWithoutLock: a write that goes on where the folder cannot be locked
// at all (the user said nothing else writes it); Write refuses there.
enum class AccountAccess { Read, Write, WriteWithoutLock };

class AccountGuard {
 public:
  // For the account at AccountPath. Write: false, with the problem, while
  // the program runs. Read: goes on without the lock then (the program has
  // finished any interrupted work when it opened the account).
  bool Take(AccountAccess access, Problem& problem);

 private:
  std::unique_ptr<platform::InstanceLock> lock_;
  std::unique_ptr<platform::FolderLock> folder_;
};

// The account named on the command line read under guard: its path set,
// the lock taken for access, interrupted work finished, the year read
// (keeping the entries keep takes, all without one).
bool ReadGuardedYear(const std::string& accountArgument, AccountAccess access, AccountGuard& guard, AccountYear& year,
                     Problem& problem, const EntryFilter& keep = {});
