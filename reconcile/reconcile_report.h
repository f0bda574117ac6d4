// The Reconciliation Report (template 160): seven figures from the ending
// balance, the outstanding checks and deposits, and Balance, each written
// into its right-aligned static. It changes nothing.
#pragma once

#include <cstdint>

#include "platform/dialog.h"
#include "reconcile/reconcile_sums.h"  // FormatReportAmount

class ReconcileReportDialog : public Dialog {
 public:
  ReconcileReportDialog(Window* parent, std::int32_t endingBalance, std::int32_t outstandingChecks,
                        std::int32_t outstandingDeposits);
  void SetupWindow() override;

  std::int32_t EndingBalance;
  std::int32_t OutstandingChecks;
  std::int32_t OutstandingDeposits;
};

// Runs the report with the main window as parent; its result is not used.
void ShowReconcileReport(std::int32_t endingBalance, std::int32_t outstandingChecks,
                         std::int32_t outstandingDeposits);
