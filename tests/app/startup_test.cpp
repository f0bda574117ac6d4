// The program right after start-up: menus, ribbon, register, globals; the
// layout of the frame; the Show Balance option; the second copy refused.
#include "tests/app/app_session.h"

namespace qftest {
namespace {

TEST(Startup, OnlyCommandsWithoutAnAccountCanRun) {
  Session s;
  for (const MenuCase& c : AccountMenuTable()) EXPECT_EQ(s.Grayed(c.id), c.needsAccount) << c.id;
  for (UINT id : {125u, 165u, 175u}) EXPECT_FALSE(s.Grayed(id)) << id;
  EXPECT_TRUE(GetMenuState(MainMenu, 175, MF_BYCOMMAND) & MF_CHECKED);
  for (int id = 100; id <= 104; ++id) EXPECT_FALSE(s.ButtonEnabled(id)) << id;
  EXPECT_EQ(s.BalanceShownOnRibbon(), "Balance:  $0.00");
}

TEST(Startup, EmptyRegisterFillsTheClientAndTheGlobalsStartClean) {
  Session s;
  ASSERT_NE(s.Register(), nullptr);
  EXPECT_EQ(WindowTitle(s.Register()), "No Account Open");
  EXPECT_TRUE(IsMaximized(s.Register()));
  EXPECT_EQ(Balance, 0);
  EXPECT_TRUE(MonthSaved);
  EXPECT_FALSE(CancelMode);
  EXPECT_FALSE(AccountOpen);
  // A register window exists from the start although no account is open, so this flag and
  // AccountOpen must not be taken for one another.
  EXPECT_TRUE(RegisterExists);
  EXPECT_EQ(CheckHead, nullptr);
  EXPECT_EQ(NewMonthData.MonthState[0], 1);
  EXPECT_GT(RowHeight, 0);
  EXPECT_EQ(Session::Texts(s.Register()).size(), 0u);
}

TEST(Startup, AcceleratorsOfGrayedItemsDoNothing) {
  Session s;
  for (char key : {'S', 'C', 'M', 'P', 'G', 'E', 'H', 'L', 'R'}) PressCtrl(key);
  // M is the 13th letter and H the 8th, and Ctrl with a letter gives that character code, so Enter
  // and Backspace could reach the same accelerators.
  PressEnterKey();      // 13, as Ctrl+M
  PressBackspaceKey();  // 8, as Ctrl+H
  EXPECT_TRUE(s.user.Shown.empty()) << s.user.Shown.size() << " windows shown";
  EXPECT_FALSE(ChooseMenu(130));
  EXPECT_TRUE(IsWindow(s.frameWnd));
}

TEST(Startup, ClientOf600By400PlacesRibbonsAndMdiClient) {
  Session s;
  SetClientSize(s.frameWnd, 600, 400);
  // The ribbons run from -1 to 601, one pixel past the 600-pixel client on each side. The heading
  // ends at 57, where the MDI client begins and takes the rest, 400 - 57 = 343 pixels.
  struct Case {
    HWND wnd;
    RECT expected;
  } cases[] = {
      {s.RibbonWnd(), {-1, -1, 601, 29}},
      {s.HeadingWnd(), {-1, 30, 601, 57}},
      {s.frame->ClientWnd->HWindow, {0, 57, 600, 400}},
  };
  for (const Case& c : cases) {
    RECT r = WindowRect(c.wnd);
    EXPECT_EQ(r.left, c.expected.left);
    EXPECT_EQ(r.top, c.expected.top);
    EXPECT_EQ(r.right, c.expected.right);
    EXPECT_EQ(r.bottom, c.expected.bottom);
  }
  EXPECT_TRUE(IsMaximized(s.Register()));
}

TEST(Startup, ShowBalanceTwiceHidesThenShowsTheLabel) {
  Session s;
  PressCtrl('B');
  // The option, the check mark in the menu and the label must change together, whether by key or
  // by menu.
  EXPECT_FALSE(s.frame->BalanceShown);
  EXPECT_FALSE(GetMenuState(MainMenu, 175, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_EQ(s.BalanceShownOnRibbon(), "");
  ASSERT_TRUE(ChooseMenu(175));
  EXPECT_TRUE(s.frame->BalanceShown);
  EXPECT_TRUE(GetMenuState(MainMenu, 175, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_EQ(s.BalanceShownOnRibbon(), "Balance:  $0.00");
}

TEST(Startup, BalanceBoxIsAGrayFillWithoutOutline) {
  Session s;
  SendMessage(s.frameWnd, WM_USER, 0, 0);
  std::vector<Drawn> log = DrawLog(s.RibbonWnd());
  // Searched from the end, since the log may hold other rectangles drawn earlier; the last one is
  // the balance box.
  auto box = std::find_if(log.rbegin(), log.rend(), [](const Drawn& d) { return d.kind == Drawn::Rectangle; });
  ASSERT_NE(box, log.rend());
  EXPECT_EQ(box->x, RibbonBalanceBox.left);
  EXPECT_EQ(box->y, RibbonBalanceBox.top);
  EXPECT_EQ(box->x2, RibbonBalanceBox.right);
  EXPECT_EQ(box->y2, RibbonBalanceBox.bottom);
  EXPECT_EQ(box->brush, LTGRAY_BRUSH);
  EXPECT_EQ(box->pen, NULL_PEN);
  // The last thing drawn has a transparent background, so it does not paint over the gray fill.
  EXPECT_EQ(log.back().bkMode, TRANSPARENT);
}

TEST(Startup, SecondCopyIsRefusedWithoutAWindow) {
  Session s;
  QFApp second;
  // Constructing a second QFApp must leave TheApp on the first; the refusal itself comes later, in
  // Initialize.
  EXPECT_EQ(TheApp, s.app.get());
  s.user.ExpectBox("Quillfen is already running", "Error", IDOK);
  EXPECT_FALSE(second.Initialize());
  EXPECT_EQ(second.MainWindow, nullptr);
  ASSERT_EQ(s.user.Shown.size(), 1u);
  EXPECT_EQ(s.user.Shown[0].style, MB_TASKMODAL | MB_ICONEXCLAMATION);
  // The second copy has no window that could own the box, hence the null owner.
  EXPECT_EQ(s.user.Shown[0].owner, nullptr);
  EXPECT_TRUE(IsWindow(s.frameWnd));
}

}  // namespace
}  // namespace qftest
