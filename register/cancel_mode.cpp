// Cancel mode: command 140 switches it; while it is on, a double-click on a
// line switches that entry's Cancelled mark and draws it on the spot.
#include "data/open_account_state.h"
#include "platform/accessible.h"
#include "platform/gdi.h"
#include "platform/services.h"
#include "register/check_window.h"

void CheckWindow::SwitchCancelMode() {
  CancelMode = !CancelMode;
  MessageBox(HWindow, CancelMode ? "Select checks to cancel" : "Cancel mode off", "Cancel Mode",
             MB_ICONINFORMATION);
}

// row counts from the top of the client area, so the mark is drawn with no
// scroll offset. Two blanks wipe the "*"; the balance is not touched.
void CheckWindow::ToggleCancelled(long row) {
  MonthSaved = false;
  HDC dc = GetDC(HWindow);
  int y = static_cast<int>(row * RowHeight);
  if (SelectedCheck->Cancelled) {
    SelectedCheck->Cancelled = false;
    TextOut(dc, 5, y, " ", 1);
    TextOut(dc, 9, y, " ", 1);
  } else {
    SelectedCheck->Cancelled = true;
    TextOut(dc, 5, y, "*", 1);
  }
  ReleaseDC(HWindow, dc);
  AccessibleRowMarkChanged(HWindow, row + RegisterScroller->YPos);
}
