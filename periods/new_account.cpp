#include "periods/new_account.h"

#include <cstring>

#include "app/qf_app.h"
#include "data/open_account_state.h"
#include "periods/new_account_dialog.h"

void NewAccountCommand(Window* frame) {
  NewAccountDialog dialog(frame);
  dialog.TransferBuffer = &NewAccountData;
  if (TheApp->ExecDialog(&dialog) != IDOK) return;
  // The new account's base name stays behind; Open sets it anew.
  std::memcpy(AccountBase, NewAccountData.FileName, sizeof NewAccountData.FileName);
  AccountBase[sizeof AccountBase - 1] = 0;
}
