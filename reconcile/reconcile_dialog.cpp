/*
 * Reads the ending balance from the control, checks it and completes it in place, so ReconcileData
 * holds the finished text by the time the base class's Ok runs.
 */
#include "reconcile/reconcile_dialog.h"

#include "data/money.h"
#include "data/open_account_state.h"
#include "platform/services.h"

bool ValidateEndingBalance(const char* text) { return text[0] != 0 && OnlyDigitsAndPoints(text); }

ReconcileDialog::ReconcileDialog(Window* parent)
    : Dialog(parent, 140), EndingBalanceEdit(new Edit(this, 100, sizeof ReconcileData.EndingBalance)) {}

bool ReconcileDialog::CompleteEndingBalance(char* text) {
  if (!CompleteDecimals(text, sizeof ReconcileData.EndingBalance)) return false;
  SetDlgItemText(HWindow, 100, text);
  return true;
}

void ReconcileDialog::Ok() {
  TransferData(TF_GETDATA);
  char* text = ReconcileData.EndingBalance;
  // Completion runs only on text that passed validation; either refusal returns before Dialog::Ok.
  if (!ValidateEndingBalance(text) || !CompleteEndingBalance(text)) {
    MessageBox(HWindow, "Balance Information Incomplete", "Entry Error", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  Dialog::Ok();
}
