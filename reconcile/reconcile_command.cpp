/*
 * Saves the open month if it has unsaved changes, asks for the ending balance and, on OK, passes
 * it on to the reconciliation.
 */
#include "reconcile/reconcile_command.h"

#include "app/qf_app.h"
#include "data/month_file.h"
#include "data/open_account_state.h"
#include "platform/services.h"
#include "platform/write_failure.h"
#include "reconcile/reconcile_dialog.h"
#include "reconcile/reconciliation.h"

void ReconcileCommand(Window* frame) {
  // The sums come from the month files on disk, so unsaved entries would be missing from them.
  if (!MonthSaved && !SaveMonthAndAccount(MonthPath, MonthHandle)) {
    MessageBox(frame->HWindow, platform::WithWriteFailureReason("File save error!").c_str(), "Warning!", MB_OK);
    return;
  }
  ReconcileDialog dialog(frame);
  dialog.TransferBuffer = &ReconcileData;
  if (TheApp->ExecDialog(&dialog) == IDOK) ComputeReconciliation(ReconcileData.EndingBalance);
}
