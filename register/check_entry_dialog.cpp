// The Check Entry dialog: new checks with Next and OK, a change of one
// check with OK, and Cancel; the record keeps the number, the date and the
// Cancelled box from one use to the next.
#include "register/check_entry_dialog.h"

#include <cstring>

#include "data/money.h"
#include "data/open_account_state.h"
#include "platform/services.h"
#include "register/check_entry_steps.h"

CheckEntryDialog::CheckEntryDialog(Window* parent) : Dialog(parent, 110) {
  new Static(this, 101, sizeof CheckEntryData.NameLine);
  new Static(this, 102, sizeof CheckEntryData.StreetLine);
  new Static(this, 103, sizeof CheckEntryData.CityLine);
  new Edit(this, 106, sizeof CheckEntryData.Payee);
  new Edit(this, 108, sizeof CheckEntryData.Number);
  new Edit(this, 110, sizeof CheckEntryData.Date);
  new Edit(this, 112, sizeof CheckEntryData.Amount);
  new Edit(this, 114, sizeof CheckEntryData.Memo);
  new CheckBox(this, 115);
  OnControl(IDOK, [this] { OkPressed(); });
  OnControl(NextButtonId, [this] { NextPressed(); });
  OnControl(IDCANCEL, [this] { CancelPressed(); });
}

// A change stores with OK only.
void CheckEntryDialog::SetupWindow() {
  Dialog::SetupWindow();
  if (EditMode) EnableWindow(GetDlgItem(HWindow, NextButtonId), FALSE);
}

bool CheckEntryDialog::TakeEntry(bool adding) {
  TransferData(TF_GETDATA);
  if (!EntryFits()) {
    MessageBox(HWindow, "Check incomplete", "Entry Error", MB_ICONEXCLAMATION);
    return false;
  }
  if (adding && MonthIsFull()) {
    MessageBox(HWindow, "Month is full", "Entry Error", MB_ICONEXCLAMATION);
    return false;
  }
  CompleteDecimals(CheckEntryData.Amount, sizeof CheckEntryData.Amount);
  if (adding && !AddNewEntry()) {
    MessageBox(HWindow, "Not enough memory for another check", "Entry Error", MB_ICONEXCLAMATION);
    return false;
  }
  return true;
}

void CheckEntryDialog::ClearForNextEntry() {
  std::memset(CheckEntryData.Payee, 0, sizeof CheckEntryData.Payee);
  std::memset(CheckEntryData.Amount, 0, sizeof CheckEntryData.Amount);
  std::memset(CheckEntryData.Memo, 0, sizeof CheckEntryData.Memo);
  TransferData(TF_SETDATA);
}

// A change moves Balance from what the check held when the dialog opened:
// that is still in SelectedCheck, while the record already holds what a
// refused OK read from the controls.
void CheckEntryDialog::OkPressed() {
  if (!TakeEntry(!EditMode)) return;
  if (EditMode) ApplyEdit(IsDeposit(SelectedCheck->Number), AmountToCents(SelectedCheck->Amount));
  ClearForNextEntry();
  EndDialog(IDOK);
}

void CheckEntryDialog::NextPressed() {
  if (!TakeEntry(true)) return;
  ProposeNextNumber();
  ClearForNextEntry();
  SetFocus(GetDlgItem(HWindow, 108));
}

// Stores nothing and undoes nothing: checks added with Next stay.
void CheckEntryDialog::CancelPressed() {
  std::memset(CheckEntryData.Number, 0, sizeof CheckEntryData.Number);
  std::memset(CheckEntryData.Date, 0, sizeof CheckEntryData.Date);
  std::memset(CheckEntryData.Payee, 0, sizeof CheckEntryData.Payee);
  std::memset(CheckEntryData.Amount, 0, sizeof CheckEntryData.Amount);
  std::memset(CheckEntryData.Memo, 0, sizeof CheckEntryData.Memo);
  TransferData(TF_SETDATA);
  EndDialog(IDCANCEL);
}
