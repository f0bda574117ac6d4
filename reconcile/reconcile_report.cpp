#include "reconcile/reconcile_report.h"

#include <cstdio>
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

void FormatReportAmount(std::int32_t cents, char* out) {
  const long long value = cents;  // the most negative value has no 32-bit magnitude
  const char* sign = value < 0 ? "-" : "";
  const long long magnitude = value < 0 ? -value : value;
  std::snprintf(out, ReportAmountSize, "%s%lld.%02lld", sign, magnitude / 100, magnitude % 100);
}

ReconcileReportDialog::ReconcileReportDialog(Window* parent, std::int32_t endingBalance,
                                             std::int32_t outstandingChecks, std::int32_t outstandingDeposits)
    : Dialog(parent, 160),
      EndingBalance(endingBalance),
      OutstandingChecks(outstandingChecks),
      OutstandingDeposits(outstandingDeposits) {}

void ReconcileReportDialog::SetupWindow() {
  Dialog::SetupWindow();
  const std::int32_t subtotal = CentsMinus(EndingBalance, OutstandingChecks);
  const std::int32_t shouldBe = CentsPlus(subtotal, OutstandingDeposits);
  ShowFigure(HWindow, 100, EndingBalance);
  ShowFigure(HWindow, 110, OutstandingChecks);
  ShowFigure(HWindow, 120, subtotal);
  ShowFigure(HWindow, 130, OutstandingDeposits);
  ShowFigure(HWindow, 140, shouldBe);
  ShowFigure(HWindow, 150, Balance);
  ShowFigure(HWindow, 160, CentsMinus(shouldBe, Balance));
}

void ShowReconcileReport(std::int32_t endingBalance, std::int32_t outstandingChecks,
                         std::int32_t outstandingDeposits) {
  ReconcileReportDialog report(TheApp->MainWindow, endingBalance, outstandingChecks, outstandingDeposits);
  TheApp->ExecDialog(&report);
}
