// The New Month dialog's load step and command 115.
#include "periods/new_month.h"

#include "app/qf_app.h"
#include "app/qf_window.h"
#include "data/account_file.h"
#include "data/month_file.h"
#include "data/open_account_state.h"
#include "platform/files.h"
#include "platform/services.h"

namespace {
constexpr int FirstMonthButton = 102;  // January; 114 is "Month 0"
constexpr int MonthButtons = 13;

// Opens and reads the month file; false when it cannot be opened.
bool ReadMonth(HWND owner) {
  HFILE file = _lopen(MonthPath, OF_READ);
  if (file == HFILE_ERROR) return false;
  bool complete = ReadMonthFile(file);
  _lclose(file);
  if (!complete)
    MessageBox(owner, "Not enough memory to read the whole month", "Error", MB_ICONEXCLAMATION);
  return true;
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
  bool opened = ReadMonth(HWindow);
  SetCursor(LoadCursor(nullptr, IDC_ARROW));
  if (opened) {
    LoadFailed = false;
    Ok();
    return;
  }
  LoadFailed = true;
  MessageBox(HWindow, "File open error!", "Error", MB_ICONEXCLAMATION);
}

// After a failed load and Cancel the register still shows what is in
// memory (an empty month) under MonthPath, which is what a Save would write.
void NewMonthCommand(QFWindow* frame) {
  if (!MonthSaved) {
    int answer = MessageBox(frame->HWindow, "Save changes to current file?", "Save", MB_YESNO | MB_ICONQUESTION);
    if (answer == IDYES && !SaveMonthAndAccount(MonthPath, MonthHandle)) {
      MessageBox(frame->HWindow, "File save error!", "Error", MB_ICONEXCLAMATION);
      return;
    }
  }
  MonthSaved = true;
  NewMonthDialog months(frame);
  months.TransferBuffer = &NewMonthData;
  int result = TheApp->ExecDialog(&months);
  if (result == IDOK || months.LoadFailed) frame->ShowMonth(true);
}
