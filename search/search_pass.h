// The search over the month files: each record of the chosen months that
// matches the parameters goes to the match action, in month and file order.
//
// Does not: save the open month or show the matches itself; the action
// decides (a match view for the user, a count for a benchmark).
#pragma once

#include "data/month_file_pass.h"
#include "search/search_parameters.h"

// Runs over months FromMonth..ToMonth; a month file that does not open gives
// "File open error!" / "Error" on owner and is skipped. The action returns
// false to stop the search. False when it was stopped.
bool SearchMonthFiles(const SearchParameters& p, HWND owner, const MonthRecordAction& onMatch);
