// The register window: construction and destruction, Save, Enter, the
// close query, and the double-click that opens an entry.
#include "register/check_window.h"

#include "app/qf_app.h"
#include "data/month_file.h"
#include "data/open_account_state.h"
#include "platform/accessible.h"
#include "platform/dialog.h"
#include "platform/resource.h"
#include "platform/services.h"
#include "platform/write_failure.h"
#include "register/check_entry_dialog.h"
#include "register/check_entry_steps.h"

namespace {
constexpr int PageLines = 22;  // fixed: not recomputed when the window is resized
}

CheckWindow::CheckWindow(Window* parent, const char* title) : Window(parent, title) {
  Attr.Style = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_VSCROLL;
  // One vertical scroll unit is one row, so YPos is the index of the first visible entry and can
  // be added to a row on screen.
  RegisterScroller = new Scroller(this, 0, RowHeight, 1, 1);
  RegisterScroller->YLine = 1;
  RegisterScroller->YPage = PageLines;
  RegisterScroller->TrackMode = false;
  RegisterScroller->AutoMode = true;
  RegisterScroller->AutoOrg = true;
  EditMode = false;
  OnCommand(106, [this] { Save(); });
  OnCommand(130, [this] { EnterChecks(); });
  OnCommand(140, [this] { SwitchCancelMode(); });
  OnMessage(WM_USER + 2, [this](Message&) { CloseWindow(); });
  OnMessage(WM_LBUTTONDBLCLK, [this](Message& msg) { DoubleClicked(msg); });
}

CheckWindow::~CheckWindow() {
  // rows_ is a member and goes away after this body, so the platform must drop its pointer to it
  // first.
  SetAccessibleRows(HWindow, nullptr);
  // Kept now because the flag is cleared below, before WhenDestroyed is told.
  bool accountWasOpen = AccountOpen;
  ClearCheckList();
  AccountOpen = false;
  RegisterExists = false;
  if (WhenDestroyed) WhenDestroyed(accountWasOpen);
}

const char* CheckWindow::GetClassName() { return "CheckWindow"; }

void CheckWindow::GetWindowClass(WindowClass& wc) {
  Window::GetWindowClass(wc);
  // Windows sends WM_LBUTTONDBLCLK only to classes with this style; without it the double-click
  // handler would not run.
  wc.style |= CS_DBLCLKS;
  wc.icon = LoadIcon("QF_ICon");
}

void CheckWindow::SetupWindow() {
  Window::SetupWindow();
  SetAccessibleRows(HWindow, &rows_);
}

bool CheckWindow::CanClose() {
  if (MonthSaved) return true;
  int answer = MessageBox(HWindow, "Save Changes before closing?", "Warning!", MB_YESNOCANCEL | MB_ICONQUESTION);
  // No closes and drops the changes; Cancel keeps the window open. After Yes, a failed save also
  // keeps it open, so the entries stay in memory.
  if (answer != IDYES) return answer == IDNO;
  if (SaveMonthAndAccount(MonthPath, MonthHandle)) return true;
  MessageBox(HWindow, platform::WithWriteFailureReason("File save error!").c_str(), "Error", MB_ICONEXCLAMATION);
  return false;
}

void CheckWindow::ShowFromTop() {
  RegisterScroller->SetRange(0, CheckCount);
  RegisterScroller->ScrollTo(0, 0);
  InvalidateRect(HWindow, nullptr, TRUE);
  AccessibleRowsReset(HWindow);
}

void CheckWindow::Save() {
  if (SaveMonthAndAccount(MonthPath, MonthHandle))
    MessageBox(HWindow, "File Saved", "Message", MB_ICONINFORMATION);
  else
    MessageBox(HWindow, platform::WithWriteFailureReason("File save error!").c_str(), "Error", MB_ICONEXCLAMATION);
}

void CheckWindow::EnterChecks() {
  CopyAddressLines();
  RunEntryDialog();
  // Set whatever way the dialog ended, since checks added with Next remain in the list even after
  // Cancel.
  RegisterScroller->SetRange(0, CheckCount);
  AfterEntryDialog();
}

// The line under the mouse, counted from the first line of the list.
void CheckWindow::DoubleClicked(const Message& msg) {
  // Guards the division below. With a RowHeight of 16, a click at y 40 is row 2 on screen; with
  // YPos 10 it is entry 12.
  if (RowHeight <= 0) return;
  long row = HIWORD(msg.lParam) / RowHeight;
  ActivateRow(row + RegisterScroller->YPos);
}

void CheckWindow::ActivateRow(long row) {
  // A click below the last entry lands here and does nothing.
  if (row < 0 || row >= CheckCount) return;
  // row counts from 0, CheckAt from 1.
  SelectedCheck = CheckAt(static_cast<std::int16_t>(row + 1));
  // Marking draws at a position on screen, so the scroll offset is taken off again: entry 12 with
  // YPos 10 is drawn at row 2.
  if (CancelMode)
    ToggleCancelled(row - RegisterScroller->YPos);
  else
    EditSelectedCheck();
}

void CheckWindow::EditSelectedCheck() {
  CopyAddressLines();
  CopyCheckToEntry(*SelectedCheck);
  // The dialog reads EditMode when it opens, to disable Next, and on OK, to change SelectedCheck
  // instead of adding an entry. It must be off again afterwards, or the next Enter would overwrite
  // that check.
  EditMode = true;
  RunEntryDialog();
  EditMode = false;
  AfterEntryDialog();
}

void CheckWindow::RunEntryDialog() {
  CheckEntryDialog entry(this);
  entry.TransferBuffer = &CheckEntryData;
  // The result is not needed: the dialog's own buttons have already stored the entries and moved
  // Balance.
  TheApp->ExecDialog(&entry);
}

// The register is repainted, the keyboard goes back to the frame (which
// hands it to this window) and the frame redraws the balance.
void CheckWindow::AfterEntryDialog() {
  InvalidateRect(HWindow, nullptr, TRUE);
  AccessibleRowsChanged(HWindow);
  HWND frame = TheApp->MainWindow->HWindow;
  SetFocus(frame);
  SendMessage(frame, WM_USER, 0, 0);
}
