/*
 * Turns three amounts in cents and the global Balance into the texts of the report's controls. The
 * constructor only keeps the amounts; SetupWindow derives the figures and writes them after the
 * base class's setup.
 */
#include "reconcile/reconcile_report.h"

#include <cstring>

#include "app/qf_app.h"
#include "data/money.h"
#include "data/open_account_state.h"

namespace {

void ShowFigure(HWND dialog, int id, std::int32_t cents) {
  char text[ReportAmountSize];
  FormatReportAmount(cents, text);
  SetDlgItemText(dialog, id, text);
}

}  // namespace

ReconcileReportDialog::ReconcileReportDialog(Window* parent, std::int32_t endingBalance,
                                             std::int32_t outstandingChecks, std::int32_t outstandingDeposits)
    : Dialog(parent, 160),
      EndingBalance(endingBalance),
      OutstandingChecks(outstandingChecks),
      OutstandingDeposits(outstandingDeposits) {}

void ReconcileReportDialog::SetupWindow() {
  Dialog::SetupWindow();
  // Balance is read when the window is set up, not passed in. Ending balance 100000, checks 25000,
  // deposits 10000 and Balance 85000 give subtotal 75000, should-be 85000 and difference 0.
  const ReconcileFigures f = FiguresOf(EndingBalance, {OutstandingChecks, OutstandingDeposits}, Balance);
  ShowFigure(HWindow, 100, f.EndingBalance);
  ShowFigure(HWindow, 110, f.OutstandingChecks);
  ShowFigure(HWindow, 120, f.Subtotal);
  ShowFigure(HWindow, 130, f.OutstandingDeposits);
  ShowFigure(HWindow, 140, f.ShouldBe);
  ShowFigure(HWindow, 150, f.Balance);
  ShowFigure(HWindow, 160, f.Difference);
}

void ShowReconcileReport(std::int32_t endingBalance, std::int32_t outstandingChecks,
                         std::int32_t outstandingDeposits) {
  ReconcileReportDialog report(TheApp->MainWindow, endingBalance, outstandingChecks, outstandingDeposits);
  TheApp->ExecDialog(&report);
}
