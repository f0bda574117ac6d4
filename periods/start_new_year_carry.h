// The carry-over of Start New Year for the account at AccountPath: the
// outstanding (not cancelled) entries of months 0 to 12 gathered into
// "TEMPQFN.DAT", the thirteen month files emptied, month 0 rewritten with
// the gathered entries. Every file goes beside the account file.
//
// Never loses an outstanding entry: a failure before the months are
// emptied leaves every month file as it was; a failure in rewriting month 0
// keeps "TEMPQFN.DAT", which then holds the carried entries.
// Does not: ask anything or open the account.
#pragma once

#include <cstddef>

#include "platform/wintypes.h"

// The temporary file's path: "TEMPQFN.DAT" in the account file's directory.
void CarryFilePath(char* out, std::size_t size);

// Runs the carry-over; its messages are owned by owner. True when the new
// year is complete and "TEMPQFN.DAT" is gone.
bool CarryOverYear(HWND owner);
