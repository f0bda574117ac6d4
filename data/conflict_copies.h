// Conflict copies: the files a sync tool leaves beside one of the account's
// own when both machines changed it (Syncthing
// "NAME.sync-conflict-DATE-TIME-DEVICE.EXT", Nextcloud and ownCloud
// "NAME (conflicted copy DATE TIME).EXT", Dropbox
// "NAME (HOST's conflicted copy DATE).EXT"), matched without regard to
// case; and the plan that takes their entries into the account.
//
// An entry is the same entry as one of the month's when its number, date,
// payee, amount and memo are the same; it may differ by its cleared mark,
// and is then cleared if either is. Entries are matched one for one, so a
// copy with two like entries where the month has one adds the second. An
// entry changed on one machine is a different entry: both are kept.
//
// Does: find the copies, read the month copies (a copy that does not read
// as a month whole is named as unreadable), plan the merge, and commit it
// with the balance the entries give, then put the copies away in the
// folder "NAME conflict copies" beside the account.
// Does not: show messages, or touch the sync tools' own temporary files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/month_file.h"

// Whether entry (a name in the folder) is a conflict copy of the file own.
bool IsConflictCopyName(const std::string& entry, const std::string& own);

struct ConflictCopy {
  std::string Name;  // as it stands in the folder (the system's text)
  int Month = -1;    // the month it is a copy of; -1 for the account file or the balance record
  bool Readable = true;                 // a month copy that reads whole as a month
  std::vector<MonthFileRecord> Adds;    // its entries the month lacks, in its order
  int Clears = 0;                       // entries it has cleared that the month has not
};

struct MergePlan {
  std::vector<ConflictCopy> Copies;
  // The months the plan rewrites, with their entries after the merge.
  std::vector<std::pair<int, std::vector<MonthFileRecord>>> Months;
  std::int64_t Balance = 0;  // the balance the entries give after it
  bool BalanceKnown = false;
  bool Empty() const { return Copies.empty(); }
  // Copies with something to take in, or to put away.
  bool AnyToTake() const;
};

// The copies of the account's files beside accountPath (month only that
// month's, -1 every file), read and planned. False when a month file of
// the account itself cannot be read: nothing can be planned.
bool PlanConflictCopies(const char* accountPath, int month, MergePlan& plan);

// The folder beside the account the copies are moved to once taken in:
// the account's name without its extension, then " conflict copies".
std::string ConflictCopiesFolder(const char* accountPath);

// Commits the plan through the account's commit: the months it rewrites,
// the account file with the plan's balance (the account globals'
// lines), the balance record; then moves each readable copy into the folder
// "BASE conflict copies". Balance is set. False when nothing was committed;
// notMoved names the copies that could not be moved after the commit.
bool TakeInConflictCopies(const char* accountPath, const MergePlan& plan, std::vector<std::string>& notMoved,
                          std::string& folder);
