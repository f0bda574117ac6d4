// The match view: the Check Entry dialog showing one search match. Next
// goes on to the following match, Cancel ends the search; OK is disabled.
#include "register/check_entry_dialog.h"

MatchViewDialog::MatchViewDialog(Window* parent) : CheckEntryDialog(parent) {
  OnControl(NextButtonId, [this] { EndDialog(NextButtonId); });
  OnControl(IDCANCEL, [this] { EndDialog(IDCANCEL); });
}

// Skips the entry dialog's own set-up: the edit mode plays no part here.
void MatchViewDialog::SetupWindow() {
  Dialog::SetupWindow();
  EnableWindow(GetDlgItem(HWindow, IDOK), FALSE);
}
