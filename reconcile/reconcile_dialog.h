// The Reconcile dialog (template 140): the statement's ending balance in
// control 100, bound to ReconcileData. OK accepts only digits and points,
// completes the text to two decimals and writes it back into the control.
#pragma once

#include "platform/dialog.h"

// Not empty, and every character a digit or a point.
bool ValidateEndingBalance(const char* text);

class ReconcileDialog : public Dialog {
 public:
  explicit ReconcileDialog(Window* parent);
  void Ok() override;
  // Completes text (room of ReconcileData) to two decimals and shows it in
  // control 100; false, text unchanged, when the completed text would not
  // fit the 10 characters the field holds.
  bool CompleteEndingBalance(char* text);

  Edit* EndingBalanceEdit;
};
