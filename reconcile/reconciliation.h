// The reconciliation: the outstanding (not cancelled) checks and deposits of
// all thirteen month files, summed in cents, and the report of them.
//
// Does not: change any file or global; the open month is saved beforehand
// by the command.
#pragma once

#include "reconcile/reconcile_sums.h"

// Reads the month files under the wait cursor and shows the report for the
// ending balance text (a copy of ReconcileData).
void ComputeReconciliation(const char* endingBalanceText);
