// The Check Entry dialog (template 110) and its read-only variant for a
// search match. Entering and changing checks and deposits through the
// transfer record CheckEntryData; see check_entry_dialog.cpp.
#pragma once

#include "platform/dialog.h"

class CheckEntryDialog : public Dialog {
 public:
  explicit CheckEntryDialog(Window* parent);
  void SetupWindow() override;

 protected:
  void OkPressed();
  void NextPressed();
  void CancelPressed();

 private:
  // Reads the controls into the record; false, with the message shown, when
  // the entry cannot be stored (adding: also when the month is full).
  bool TakeEntry(bool adding);
  // Payee, amount and memo cleared and the record shown again.
  void ClearForNextEntry();
};

// One search match, shown in the Check Entry dialog: OK disabled, Next ends
// the view with 119, Cancel with IDCANCEL; nothing is stored.
class MatchViewDialog : public CheckEntryDialog {
 public:
  explicit MatchViewDialog(Window* parent);
  void SetupWindow() override;
};

// The id that ends a match view with "Next".
inline constexpr int NextButtonId = 119;
