/*
 * Runs the Start New Year command from its questions to its closing message. The chosen account's
 * path lands in the global AccountPath, which the later steps read, so the choice has to come
 * before the interrupted work, the clash check and the carry-over. A declined question, a
 * cancelled dialog or a failed check ends the command before CarryOverYear runs.
 */
#include "periods/start_new_year.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/qf_app.h"
#include "data/account_file.h"
#include "data/interrupted_work.h"
#include "data/month_file_clash.h"
#include "data/open_account_state.h"
#include "periods/kept_year.h"
#include "periods/start_new_year_carry.h"
#include "platform/dialog.h"
#include "platform/services.h"

namespace {

// The three questions; true only when every answer lets the year begin.
bool UserConfirms(HWND owner) {
  if (MessageBox(owner, "Are you sure you want to start a new year?", "Verify", MB_YESNO) != IDYES) return false;
  if (MessageBox(owner, "Did you backup your data files?", "Verify", MB_YESNO) != IDYES) {
    MessageBox(owner, "Please backup your data files before continuing.", "Verify", MB_OK);
    return false;
  }
  // This box has OK and Cancel buttons, so consent is IDOK here and not IDYES as above.
  return MessageBox(owner, "This function will delete your Quillfen data!", "Verify",
                    MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK;
}

bool ChooseAccount(Window* frame) {
  std::strcpy(AccountPath, "*.QFN");
  FileOpenDialog dialog(frame, AccountPath, sizeof AccountPath);
  if (TheApp->ExecDialog(&dialog) != IDOK) return false;
  AccountBaseFromPath();
  return true;
}

// Another account whose month files are this one's would lose its months too.
bool SharesMonthFiles(HWND owner) {
  // Splits AccountPath into folder and file name: for "books/home.qfn" the length is 6, dir gets
  // "books/" and AccountPath + 6 is "home.qfn".
  const std::size_t dirLength = AccountDirectoryLength();
  char dir[PathBufferSize];
  std::snprintf(dir, sizeof dir, "%.*s", static_cast<int>(dirLength), AccountPath);
  char other[PathBufferSize];
  const MonthFileClash clash = FindMonthFileClash(dir, AccountPath + dirLength, other, sizeof other);
  if (clash == MonthFileClash::None) return false;
  // A clash that cannot be ruled out counts as one, so the caller stops here too.
  if (clash == MonthFileClash::Unknown) {
    MessageBox(owner, "File open error!", "Error", MB_OK);  // the folder cannot be listed
    return true;
  }
  char text[2 * PathBufferSize + 200];
  std::snprintf(text, sizeof text, "The month files of %s are also those of the account %s. Nothing was changed.",
                AccountPath, other);
  MessageBox(owner, text, "Error", MB_ICONEXCLAMATION);
  return true;
}

}  // namespace

void StartNewYearCommand(Window* frame) {
  const HWND owner = frame->HWindow;
  // The order matters: the file dialog opens only after all three questions are passed.
  if (!UserConfirms(owner) || !ChooseAccount(frame)) return;
  if (!FinishInterruptedWork(owner, AccountPath) || SharesMonthFiles(owner)) return;
  SetCursor(LoadCursor(nullptr, IDC_WAIT));
  KeptYear kept;
  const bool done = CarryOverYear(owner, &kept);
  SetCursor(LoadCursor(nullptr, IDC_ARROW));
  // CarryOverYear has already shown its own message for the failure, so none is added here.
  if (!done) return;
  std::string text = "New year created.";
  if (!kept.Folder().empty()) text += " Last year's files are kept in " + kept.Folder() + ".";
  MessageBox(owner, text.c_str(), "Quillfen", MB_OK);
}
