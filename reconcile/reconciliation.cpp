/*
 * Converts the ending balance to cents, sums the month files and passes both on; the arrow cursor
 * is back before the report opens.
 */
#include "reconcile/reconciliation.h"

#include <cstring>

#include "app/qf_app.h"
#include "data/money.h"
#include "data/open_account_state.h"
#include "platform/services.h"
#include "reconcile/reconcile_report.h"

void ComputeReconciliation(const char* endingBalanceText) {
  ReconcileRecord copy{};
  // The last byte stays zero from the initialization, so a cut text is still terminated.
  std::strncpy(copy.EndingBalance, endingBalanceText, sizeof copy.EndingBalance - 1);
  SetCursor(LoadCursor(nullptr, IDC_WAIT));
  const std::int32_t endingBalance = AmountToCents(copy.EndingBalance);
  const OutstandingTotals totals = SumOutstanding(TheApp->MainWindow->HWindow);
  SetCursor(LoadCursor(nullptr, IDC_ARROW));
  ShowReconcileReport(endingBalance, totals.Checks, totals.Deposits);
}
