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

// Tells the user that a command is recorded in its journal but could not
// all be put in place now, so that it will be completed at the account's
// next open (the command counts as done).
void ReportRecordedWork(const char* command, const char* accountPath);

// For each account with a journal in directory dir ("" for the current
// one); at start-up.
void FinishInterruptedWorkIn(HWND owner, const char* dir);
