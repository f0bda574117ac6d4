// What the user is asked about an account a sync tool has changed, at Open
// and at New Month: first the conflict copies beside its files, then a set
// of files not all written by one save whose balance is not the entries'.
//
// Does: find, word and ask; on Yes commit through the account's commit and
// set Balance. No changes nothing, and the question comes again next time.
// Does not: redraw the balance box (the caller does), or read a month into
// the register.
#pragma once

#include "platform/wintypes.h"

// For the account at AccountPath; month -1 looks at the copies of every
// file, 0 to 12 at that month's only.
void CheckSyncedAccount(HWND owner, int month);
