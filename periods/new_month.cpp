// The New Month dialog's load step and command 115.
#include "periods/new_month.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/qf_app.h"
#include "app/qf_window.h"
#include "app/sync_checks.h"
#include "data/account_file.h"
#include "data/money.h"
#include "data/month_file.h"
#include "data/open_account_state.h"
#include "platform/files.h"
#include "platform/services.h"
#include "platform/write_failure.h"

namespace {
constexpr int FirstMonthButton = 102;  // January; 114 is "Month 0"
constexpr int MonthButtons = 13;

// Opens and reads the month file whole; false, with its message on owner
// and the check list empty, when it cannot: a month loaded in part must
// never be the open month, since a save would write the part over the whole.
bool ReadMonth(HWND owner) {
  HFILE file = _lopen(MonthPath, OF_READ);
  if (file == HFILE_ERROR) {
    if (owner != nullptr) MessageBox(owner, "File open error!", "Error", MB_ICONEXCLAMATION);
    return false;
  }
  const MonthLoad load = ReadMonthFile(file);
  _lclose(file);
  if (load == MonthLoad::Complete) return true;
  ClearCheckList();
  if (owner == nullptr) return false;
  if (load == MonthLoad::ReadError) {
    MessageBox(owner, "File open error!", "Error", MB_ICONEXCLAMATION);
  } else if (load == MonthLoad::OutOfMemory) {
    MessageBox(owner, "Not enough memory to read the whole month", "Error", MB_ICONEXCLAMATION);
  } else if (load == MonthLoad::CountNotANumber) {
    ReportNotAMonth(owner, MonthPath, CountText, "It is not opened, and nothing is written to it.");
  } else {
    char text[PathBufferSize + 200];
    std::snprintf(text, sizeof text,
                  "%s holds %ld entries, more than a month can hold (%d). It is not opened for editing; "
                  "Search, Reconcile and Print Register read all of it.",
                  MonthPath, static_cast<long>(WholeNumber(CountText)), MaxMonthEntries);
    MessageBox(owner, text, "Error", MB_ICONEXCLAMATION);
  }
  return false;
}

// After a month that failed to load, the month open before it comes back
// as it stands on disk (saved, or its changes declined, just before); when
// it cannot be read either, the register holds no month and nothing is
// saved from it.
void ReloadPreviousMonth(const char* path, std::int16_t number) {
  std::snprintf(MonthPath, sizeof MonthPath, "%s", path);
  MonthNumber = number;
  ClearCheckList();
  if (MonthPath[0] == 0 || !ReadMonth(nullptr)) MonthPath[0] = 0;
}
}  // namespace

NewMonthDialog::NewMonthDialog(Window* parent) : Dialog(parent, 120) {
  for (int i = 0; i < MonthButtons; ++i) new RadioButton(this, FirstMonthButton + i);
  OnControl(IDOK, [this] { LoadMonth(); });
}

// The button at index i stands for month i + 1, the last for month 0.
int ChosenMonth() {
  for (int i = MonthButtons - 1; i >= 0; --i)
    if (NewMonthData.MonthState[i] == 1) return (i + 1) % MonthButtons;
  return 1;
}

void NewMonthDialog::LoadMonth() {
  TransferData(TF_GETDATA);
  ClearCheckList();
  SetCursor(LoadCursor(nullptr, IDC_WAIT));
  MonthNumber = static_cast<std::int16_t>(ChosenMonth());
  MonthFilePath(MonthNumber, MonthPath, sizeof MonthPath, ".dat");
  if (OfferCopies) CheckSyncedAccount(HWindow, MonthNumber);
  bool opened = ReadMonth(HWindow);
  SetCursor(LoadCursor(nullptr, IDC_ARROW));
  LoadFailed = !opened;
  if (opened) Ok();
}

void ReportNotAMonth(HWND owner, const char* path, const char* countText, const char* outcome) {
  const std::string text = std::string(path) + ", line 1: the count \"" + countText +
                           "\" is not a number of entries, so the file is not a month. " + outcome;
  MessageBox(owner, text.c_str(), "Error", MB_ICONEXCLAMATION);
}

void NewMonthCommand(QFWindow* frame) {
  if (!MonthSaved) {
    int answer = MessageBox(frame->HWindow, "Save changes to current file?", "Save", MB_YESNO | MB_ICONQUESTION);
    if (answer == IDYES && !SaveMonthAndAccount(MonthPath, MonthHandle)) {
      MessageBox(frame->HWindow, platform::WithWriteFailureReason("File save error!").c_str(), "Error", MB_ICONEXCLAMATION);
      return;
    }
  }
  MonthSaved = true;
  char previousPath[PathBufferSize];
  std::snprintf(previousPath, sizeof previousPath, "%s", MonthPath);
  const std::int16_t previousNumber = MonthNumber;
  NewMonthDialog months(frame);
  months.TransferBuffer = &NewMonthData;
  months.OfferCopies = true;
  int result = TheApp->ExecDialog(&months);
  if (result != IDOK && months.LoadFailed) ReloadPreviousMonth(previousPath, previousNumber);
  if (result == IDOK || months.LoadFailed) frame->ShowMonth(true);
  if (result == IDOK) frame->DrawBalance();  // a copy taken in at the load moved it
}
