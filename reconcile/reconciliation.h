// The reconciliation: the outstanding (not cancelled) checks and deposits of
// all thirteen month files, summed in cents, and the report of them.
//
// Does not: change any file or global; the open month is saved beforehand
// by the command.
#pragma once

#include <cstdint>

#include "platform/wintypes.h"

struct OutstandingTotals {
  std::int32_t Checks = 0;
  std::int32_t Deposits = 0;
};

// Sums months 0 to 12; a month file that does not open gives
// "File open error!" / "Error" on owner and adds nothing. Signed 32-bit sums
// that wrap rather than overflow.
OutstandingTotals SumOutstanding(HWND owner);

// Reads the month files under the wait cursor and shows the report for the
// ending balance text (a copy of ReconcileData).
void ComputeReconciliation(const char* endingBalanceText);
