// The New Account dialog (template 130): seven edit controls bound to
// NewAccountData. Its OK button (117) checks the entries and creates the
// account's files; Cancel ends it with nothing written.
#pragma once

#include "platform/dialog.h"

class NewAccountDialog : public Dialog {
 public:
  explicit NewAccountDialog(Window* parent);

 private:
  void OkPressed();
};

// The OK button's id (not the usual 1).
inline constexpr int NewAccountOkId = 117;
