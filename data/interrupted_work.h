// Work a crash or a failing disk interrupted in an account's files, finished
// before the account is read, and the user told what was done.
//
// Does: refuse an account whose file names cannot be told from another
// account's; complete (or undo, for a journal never finished) the
// interrupted command of one account, or of every account with a journal in
// a directory; remove the temporary files such a command left.
// Does not: read the account, or retry later.
#pragma once

#include "platform/wintypes.h"

// For the account file at accountPath. False when its files could not be
// made whole (the message said so): the caller must not read or write them.
bool FinishInterruptedWork(HWND owner, const char* accountPath);

class FileSet;
enum class RecordBasis;

// Commits the set of a command of the account at accountPath, with the
// balance record staged last (balance_record.h). Past its journal the
// command has happened, though not all of its files may be in place yet:
// the user is then told it will be completed at the account's next open,
// and it counts as done. False when it did not happen.
bool CommitOrReportRecorded(FileSet& files, const char* accountPath);
bool CommitOrReportRecorded(FileSet& files, const char* accountPath, RecordBasis basis);

// For each account with a journal in directory dir ("" for the current
// one); at start-up.
void FinishInterruptedWorkIn(HWND owner, const char* dir);
