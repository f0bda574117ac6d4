// The carry-over of Start New Year for the account at AccountPath: the
// outstanding (not cancelled) entries of months 0 to 12 gathered into
// "TEMPQFN.DAT", then month 0 rewritten with them and months 1 to 12
// emptied, all thirteen as one set. Every file goes beside the account file.
// Before the set is committed, the old year is kept (kept_year.h).
//
// Never loses or doubles an entry: any failure stops the command with its
// message before a month file changes (a month that exists but cannot be
// read, more entries than month 0 holds, a year that cannot be kept, a set
// that cannot be committed),
// and a retry gathers from the same months again. "TEMPQFN.DAT" is removed
// in every case: it is never the only copy of anything.
// Does not: ask anything or open the account.
#pragma once

#include <cstddef>

#include "platform/wintypes.h"

// The temporary file's path: "TEMPQFN.DAT" in the account file's directory.
void CarryFilePath(char* out, std::size_t size);

class KeptYear;

// Runs the carry-over; its messages are owned by owner. True when the new
// year is complete and "TEMPQFN.DAT" is gone. kept receives the dates of
// the year and keeps it; nullptr keeps nothing (to measure the carry-over
// alone).
bool CarryOverYear(HWND owner, KeptYear* kept);
