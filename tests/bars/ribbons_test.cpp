// The command ribbon's buttons and panel, and the heading ribbon's paint.
#include "tests/app/app_session.h"

namespace qftest {
namespace {

// A match needs the exact origin, the whole string and a transparent background, so the same words
// drawn over an opaque one do not count.
bool HasText(const std::vector<Drawn>& log, int x, int y, const std::string& text) {
  return std::any_of(log.begin(), log.end(), [&](const Drawn& d) {
    return d.kind == Drawn::Text && d.x == x && d.y == y && d.text == text && d.bkMode == TRANSPARENT;
  });
}

// The ends are compared in drawing order: a line from (410, 1) to (600, 1) is not found when asked
// for from (600, 1) to (410, 1).
bool HasLine(const std::vector<Drawn>& log, int x, int y, int x2, int y2, HGDIOBJ pen) {
  return std::any_of(log.begin(), log.end(), [&](const Drawn& d) {
    return d.kind == Drawn::Line && d.x == x && d.y == y && d.x2 == x2 && d.y2 == y2 && d.pen == pen;
  });
}

TEST(Ribbon, PanelLinesAndLabel) {
  Session s;
  std::vector<Drawn> log = DrawLog(s.RibbonWnd());
  // The white lines go once round the outline, each starting where the last one ended. The black
  // ones run just inside its left and top, and one pixel beyond its right side.
  struct L {
    int x, y, x2, y2;
    HGDIOBJ pen;
  } lines[] = {{410, 1, 600, 1, WHITE_PEN},  {600, 1, 600, 26, WHITE_PEN}, {600, 26, 410, 26, WHITE_PEN},
               {410, 26, 410, 1, WHITE_PEN}, {411, 25, 411, 2, BLACK_PEN}, {411, 2, 599, 2, BLACK_PEN},
               {601, 1, 601, 26, BLACK_PEN}};
  for (const L& l : lines) EXPECT_TRUE(HasLine(log, l.x, l.y, l.x2, l.y2, l.pen)) << l.x << "," << l.y;
  EXPECT_TRUE(HasText(log, RibbonBalanceBox.left, RibbonBalanceBox.top, "Balance:  $0.00"));
  // The box every reader takes: the designed one, inside the panel.
  const RECT& box = RibbonBalanceBox;
  EXPECT_EQ((std::vector<int>{box.left, box.top, box.right, box.bottom}), (std::vector<int>{440, 6, 590, 26}));
  // The box must clear the inner lines at 411, 599 and 2. Its bottom may equal 26, as a RECT's
  // bottom edge is not part of it.
  EXPECT_TRUE(box.left > 411 && box.right < 599 && box.top > 2 && box.bottom <= 26);
}

TEST(Ribbon, RepaintShowsTheLabelEvenWhenHidden) {
  Session s;
  ASSERT_TRUE(ChooseMenu(175));
  EXPECT_EQ(s.BalanceShownOnRibbon(), "");
  InvalidateRect(s.RibbonWnd(), nullptr, TRUE);
  EXPECT_EQ(s.BalanceShownOnRibbon(), "Balance:  $0.00");
}

TEST(Ribbon, NegativeBalanceShowsItsSignAtTheEnd) {
  Session s;
  // The balance is stored in cents, so -123 is $1.23 with the minus moved behind. The file has to
  // be in place before Open reads it.
  WriteFileBytes(s.File("home.qfn"), AccountBytes("-123"));
  s.Open();
  EXPECT_EQ(s.BalanceShownOnRibbon(), "Balance:  $1.23-");
}

TEST(Ribbon, ButtonsPlacedFromTheTable) {
  Session s;
  const char* texts[] = {"Enter", "Search", "Month", "Cancel", "Reconcile"};
  for (int i = 0; i < 5; ++i) {
    HWND b = GetDlgItem(s.RibbonWnd(), 100 + i);
    ASSERT_NE(b, nullptr);
    RECT r = WindowRect(b);
    // A step of 80 with a width of 75 leaves 5 pixels between buttons. The last one runs from 325
    // to 400, short of the panel's edge at 410.
    EXPECT_EQ(r.left, 5 + 80 * i);
    EXPECT_EQ(r.top, 2);
    EXPECT_EQ(r.right - r.left, 75);
    EXPECT_EQ(r.bottom - r.top, 24);
    EXPECT_EQ(WindowTitle(b), texts[i]);
  }
}

TEST(Ribbon, EnterButtonAndCtrlEOpenTheSameDialog) {
  Session s;
  s.Open();
  // The first round clicks the button and the second uses the key. Both type the same check, so
  // the second also shows that a repeated number is accepted.
  for (int way = 0; way < 2; ++way) {
    s.user.InDialog(110, {Type(108, "5"), Type(110, "d"), Type(106, "p"), Type(112, "1"), Press(IDOK)});
    if (way == 0)
      ClickChild(s.RibbonWnd(), 100);
    else
      PressCtrl('E');
    EXPECT_TRUE(s.user.Done()) << way;
    EXPECT_EQ(CheckCount, 7 + way);
    EXPECT_EQ(ScrollRange(s.Register()), 7 + way);
  }
  // Two checks of 1.00 take 200 cents from the opening 25000.
  EXPECT_EQ(Balance, 25000 - 200);
}

TEST(Ribbon, CancelButtonSwitchesCancelModeAndKeysStillReachTheRegister) {
  Session s;
  s.Open();
  // The boxes are expected in this order: the click brings the first, Ctrl+L the second.
  s.user.ExpectBox("Select checks to cancel", "Cancel Mode", IDOK).ExpectBox("Cancel mode off", "Cancel Mode", IDOK);
  ClickChild(s.RibbonWnd(), 103);
  EXPECT_TRUE(CancelMode);
  PressCtrl('L');
  EXPECT_FALSE(CancelMode);
  EXPECT_TRUE(s.user.Done());
}

TEST(Ribbon, MonthButtonAsksToSaveFirst) {
  Session s;
  s.Open();
  // With the month marked as saved there would be no reason for the question, so the flag is
  // cleared first.
  MonthSaved = false;
  s.user.ExpectBox("Save changes to current file?", "Save", IDNO).InDialog(120, {Press(IDCANCEL)});
  ClickChild(s.RibbonWnd(), 102);
  EXPECT_TRUE(s.user.Done());
  // The flag ends up true although the answer was No and the dialog was cancelled, so it does not
  // prove that the month was written.
  EXPECT_TRUE(MonthSaved);
}

TEST(Ribbon, ClickWithoutAnOpenAccountSendsNothing) {
  Session s;
  // The buttons have to be enabled after this message, so that the silence checked below comes
  // from the click's handling and not from a disabled button.
  SendMessage(s.RibbonWnd(), WM_USER + 1, 1, 0);
  for (int id = 100; id <= 104; ++id) {
    EXPECT_TRUE(s.ButtonEnabled(id));
    ClickChild(s.RibbonWnd(), id);
  }
  EXPECT_TRUE(s.user.Shown.empty());
  EXPECT_FALSE(CancelMode);
}

TEST(Ribbon2, HeadingsAndColumnsOfThePanel) {
  Session s;
  std::vector<Drawn> log = DrawLog(s.HeadingWnd());
  EXPECT_TRUE(HasText(log, 8, 5, "Number      Date        Amount"));
  EXPECT_TRUE(HasText(log, 287, 5, "Payee"));
  EXPECT_TRUE(HasText(log, 481, 5, "Memo"));
  // A raised line ends each column but the last.
  for (RegisterColumnIndex c : {RegisterNumber, RegisterDate, RegisterAmount, RegisterPayee}) {
    // The dark line lies on the column's right edge and the light one a pixel further, which gives
    // the raised look.
    const int x = RegisterColumns[c].right;
    EXPECT_TRUE(HasLine(log, x + 1, 4, x + 1, 21, WHITE_PEN)) << x;
    EXPECT_TRUE(HasLine(log, x, 4, x, 21, BLACK_PEN)) << x;
  }
  EXPECT_TRUE(HasLine(log, 4, 21, 4, 4, WHITE_PEN));
  EXPECT_TRUE(HasLine(log, 5, 21, 599, 21, BLACK_PEN));
  int rects = 0;
  for (const Drawn& d : log)
    if (d.kind == Drawn::Rectangle) {
      EXPECT_EQ(d.brush, LTGRAY_BRUSH);
      EXPECT_EQ(d.pen, BLACK_PEN);
      // The count doubles as the index: the first rectangle must reach 800 and the second 602, so
      // their order matters.
      EXPECT_EQ(d.x2, rects == 0 ? 800 : 602);
      ++rects;
    }
  EXPECT_EQ(rects, 2);
}

}  // namespace
}  // namespace qftest
