// Open, Close and Exit: the frame's commands that open an account into the
// register, close it again, and leave the program.
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "app/qf_app.h"
#include "app/qf_window.h"
#include "app/sync_checks.h"
#include "bars/ribbon.h"
#include "data/account_file.h"
#include "data/interrupted_work.h"
#include "data/open_account_state.h"
#include "periods/new_month.h"
#include "platform/dialog.h"
#include "platform/services.h"
#include "register/check_window.h"

void QFWindow::OpenAccount() {
  std::strcpy(AccountPath, "*.QFN");
  FileOpenDialog files(this, AccountPath, sizeof AccountPath);
  if (TheApp->ExecDialog(&files) != IDOK) return;
  OpenAccountAtPath();
}

// The rest of Open, once AccountPath names the chosen file as the file
// dialog leaves it (full path, lower case, its directory current). Opening
// an account given on the command line starts here too.
void QFWindow::OpenAccountAtPath() {
  AccountBaseFromPath();
  openMark_.reset();
  accountLock_.reset();
  auto lock = platform::LockAccountFolder(AccountPath);
  if (lock->HeldElsewhere()) {
    char text[PathBufferSize + 200];
    std::snprintf(text, sizeof text,
                  "The folder of %s is in use by another copy of Quillfen or by quillfen-cli. "
                  "Close it first, then open the account again.",
                  AccountPath);
    MessageBox(HWindow, text, "Error", MB_ICONEXCLAMATION);
    return;
  }
  if (!OpenedElsewhereAnyway()) return;
  if (!FinishInterruptedWork(HWindow, AccountPath)) return;
  if (!ReadAccountFile(HWindow)) {
    MessageBox(HWindow, "Account file open error!", "Error", MB_ICONEXCLAMATION);
    return;
  }
  CheckSyncedAccount(HWindow, -1);
  if (!RegisterExists) {
    CreateRegister("");
    RegisterExists = true;
  }
  if (!ChooseMonth()) return;
  accountLock_ = std::move(lock);
  openMark_ = std::make_unique<platform::OpenMark>(AccountPath);
  AccountMenus();
  SendMessage(Ribbon->HWindow, WM_USER + 1, 1, 0);
  DrawBalance();
  AccountOpen = true;
  SetWindowText(RegisterWindow->HWindow, MonthPath);
}

// An account another machine (or a running process here) has open is
// opened only when the user says so; a mark a crash left is passed over.
bool QFWindow::OpenedElsewhereAnyway() {
  platform::OpenMarkText mark;
  if (platform::ReadOpenMark(AccountPath, mark) != platform::OpenMarkState::Live) return true;
  const char* name = AccountPath + AccountDirectoryLength();
  const std::string text = std::string(name) + " is open on " + mark.Host + " since " +
                           platform::OpenMarkTime(mark.Since) + " by " + mark.User +
                           ". Open it here as well? Entries saved on both machines come back as conflict copies, "
                           "which Quillfen then offers to take in.";
  return MessageBox(HWindow, text.c_str(), "Open", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

bool QFWindow::ChooseMonth() {
  NewMonthDialog months(this);
  months.TransferBuffer = &NewMonthData;
  if (TheApp->ExecDialog(&months) != IDOK) return false;
  ShowMonth(false);
  return true;
}

// The register asks its save question and, once destroyed, has the frame
// switch the menus, the ribbon and the balance back (RegisterDestroyed). A
// refused close leaves everything as it was.
void QFWindow::CloseAccount() {
  if (!RegisterExists || !RegisterWindow) return;
  SendMessage(RegisterWindow->HWindow, WM_USER + 2, 0, 0);
}

void QFWindow::ExitProgram() { CloseWindow(); }
