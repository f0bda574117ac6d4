// The balance box on the command ribbon, drawn from outside the ribbon's
// paint, and the Show Balance option that hides or shows its label.
#include "app/qf_window.h"
#include "bars/ribbon.h"
#include "data/money.h"
#include "data/open_account_state.h"
#include "platform/gdi.h"
#include "platform/menu.h"

#include <cstring>

// Paints straight onto the ribbon's window, so a new balance shows without waiting for a repaint.
// Without a ribbon window it does nothing, yet ToggleBalance still flips the flag and the menu
// check.
void QFWindow::DrawBalance() {
  if (!Ribbon || !IsWindow(Ribbon->HWindow)) return;
  ScratchDC = GetDC(Ribbon->HWindow);
  HGDIOBJ oldBrush = SelectObject(ScratchDC, GetStockObject(LTGRAY_BRUSH));
  HGDIOBJ oldPen = SelectObject(ScratchDC, GetStockObject(NULL_PEN));
  const RECT& box = RibbonBalanceBox;
  // The gray fill, borderless because of the null pen, wipes the old label first; when the balance
  // is hidden, this is all that is drawn.
  Rectangle(ScratchDC, box.left, box.top, box.right, box.bottom);
  if (BalanceShown) {
    char label[BalanceLabelSize];
    FormatBalanceLabel(Balance, label);
    int oldMode = SetBkMode(ScratchDC, TRANSPARENT);
    TextOut(ScratchDC, box.left, box.top, label, static_cast<int>(std::strlen(label)));
    SetBkMode(ScratchDC, oldMode);
    Ribbon->ShowsBalance(label);
  } else {
    Ribbon->ShowsBalance(nullptr);
  }
  SelectObject(ScratchDC, oldBrush);
  SelectObject(ScratchDC, oldPen);
  ReleaseDC(Ribbon->HWindow, ScratchDC);
  ScratchDC = nullptr;
}

void QFWindow::ToggleBalance() {
  // Flipped first, because DrawBalance and the check mark both read the new value.
  BalanceShown = !BalanceShown;
  DrawBalance();
  CheckMenuItem(MainMenu, 175, MF_BYCOMMAND | (BalanceShown ? MF_CHECKED : MF_UNCHECKED));
}
