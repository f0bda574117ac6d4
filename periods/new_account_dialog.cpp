/*
 * Runs the New Account form: its edit controls fill NewAccountData, and OK checks that record and
 * has the account's files created, ending the dialog with IDOK only when they were.
 */
#include "periods/new_account_dialog.h"

#include "data/open_account_state.h"
#include "periods/new_account_files.h"
#include "platform/services.h"
#include "platform/write_failure.h"

namespace {

struct EditBinding {
  int id;
  int size;
};
// In the order of NewAccountData's fields.
constexpr EditBinding NewAccountEdits[] = {{101, 31}, {104, 31}, {107, 21}, {109, 11},
                                           {111, 11}, {113, 11}, {115, 7}};

}  // namespace

NewAccountDialog::NewAccountDialog(Window* parent) : Dialog(parent, 130) {
  for (const EditBinding& e : NewAccountEdits) new Edit(this, e.id, e.size);
  OnControl(NewAccountOkId, [this] { OkPressed(); });
}

void NewAccountDialog::OkPressed() {
  // The check below reads NewAccountData, not the controls, so the transfer has to come first.
  TransferData(TF_GETDATA);
  if (!NewAccountEntriesComplete(NewAccountData)) {
    MessageBox(HWindow, "New Account Information Incomplete", "Entry Error", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  const NewAccountRecord entries = NewAccountData;
  const AccountFilesResult made = CreateAccountFiles(entries, HWindow);
  // Refused has already shown its own message; Failed, which includes a declined replacement,
  // leaves that to this caller.
  if (made == AccountFilesResult::Failed)
    MessageBox(HWindow, platform::WithWriteFailureReason("File Open Error").c_str(), "Message", MB_OK | MB_ICONEXCLAMATION);
  // After Failed or Refused the dialog stays open, so another file name can be tried.
  if (made != AccountFilesResult::Created) return;
  EndDialog(IDOK);
}
