// The ribbons as a screen reader reads them: the command ribbon's buttons
// and the balance it shows (a status bar whose notification shows with each
// new balance, and which goes with Show Balance), and the heading ribbon's
// five column headings.
#include "platform/testing/accessible_view.h"
#include "tests/app/app_session.h"

namespace qftest {
namespace {

// The statuses among a window's children (each with its notification).
std::vector<std::string> Labels(HWND wnd) {
  std::vector<std::string> names;
  for (const AccessibleNode& n : WindowChildren(wnd)) {
    EXPECT_NE(n.role, "label") << n.name;
    if (n.role == "status bar" && n.announces) names.push_back(n.name);
  }
  return names;
}

std::vector<AccessibleEventSeen> Of(const std::vector<AccessibleEventSeen>& events, const std::string& type) {
  std::vector<AccessibleEventSeen> of;
  for (const auto& e : events)
    if (e.type == type) of.push_back(e);
  return of;
}

TEST(RibbonAccessible, ButtonsAndTheBalanceTheyShow) {
  AccessibilityOn on;
  Session s;
  std::vector<std::string> buttons;
  for (const AccessibleNode& n : WindowChildren(s.RibbonWnd()))
    if (n.role == "push button") buttons.push_back(n.name);
  EXPECT_EQ(buttons, (std::vector<std::string>{"Enter", "Search", "Month", "Cancel", "Reconcile"}));
  EXPECT_EQ(Labels(s.RibbonWnd()), std::vector<std::string>{"Balance:  $0.00"});
  s.Open();
  EXPECT_EQ(Labels(s.RibbonWnd()), std::vector<std::string>{"Balance:  $250.00"});
}

TEST(RibbonAccessible, ABalanceChangeIsAnnounced) {
  AccessibilityOn on;
  Session s;
  s.Open();
  TakeAccessibleEvents();
  // The first check's amount from 12.50 to 22.50.
  s.user.InDialog(110, {ClearText(112), Type(112, "22.50"), Press(IDOK)});
  DoubleClick(s.Register(), 100, 3);
  EXPECT_EQ(Labels(s.RibbonWnd()), std::vector<std::string>{"Balance:  $240.00"});
  std::vector<AccessibleEventSeen> events = TakeAccessibleEvents();
  std::vector<AccessibleEventSeen> named = Of(events, "name"), shown = Of(events, "shown");
  ASSERT_EQ(named.size(), 1u);
  EXPECT_EQ(named[0].about.role, "status bar");
  EXPECT_EQ(named[0].about.name, "Balance:  $240.00");
  // Spoken: the notification with the new balance shows.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].about.role, "notification");
  EXPECT_EQ(shown[0].about.name, "Balance:  $240.00");
  // A redraw of the same balance says nothing.
  SendMessage(s.frameWnd, WM_USER, 0, 0);
  InvalidateRect(s.RibbonWnd(), nullptr, TRUE);
  UpdateWindow(s.RibbonWnd());
  events = TakeAccessibleEvents();
  EXPECT_TRUE(Of(events, "name").empty());
  EXPECT_TRUE(Of(events, "shown").empty());
}

TEST(RibbonAccessible, ShowBalanceTakesTheLabelAwayAndBringsItBack) {
  AccessibilityOn on;
  Session s;
  s.Open();
  TakeAccessibleEvents();
  ASSERT_TRUE(ChooseMenu(175));
  EXPECT_TRUE(Labels(s.RibbonWnd()).empty());
  EXPECT_EQ(Of(TakeAccessibleEvents(), "destroyed").size(), 1u);
  ASSERT_TRUE(ChooseMenu(175));
  EXPECT_EQ(Labels(s.RibbonWnd()), std::vector<std::string>{"Balance:  $250.00"});
  std::vector<AccessibleEventSeen> created = Of(TakeAccessibleEvents(), "created");
  ASSERT_EQ(created.size(), 1u);
  EXPECT_EQ(created[0].about.name, "Balance:  $250.00");
}

// As drawn: the panel's own repaint shows the label again while the option
// is off, and so does the label to a screen reader.
TEST(RibbonAccessible, TheLabelIsThereWhileItIsDrawn) {
  AccessibilityOn on;
  Session s;
  ASSERT_TRUE(ChooseMenu(175));
  EXPECT_TRUE(Labels(s.RibbonWnd()).empty());
  InvalidateRect(s.RibbonWnd(), nullptr, TRUE);
  UpdateWindow(s.RibbonWnd());
  EXPECT_EQ(Labels(s.RibbonWnd()), std::vector<std::string>{s.BalanceShownOnRibbon()});
}

TEST(HeadingRibbonAccessible, FiveColumnHeadings) {
  AccessibilityOn on;
  Session s;
  std::vector<std::string> headings;
  for (const AccessibleNode& n : WindowChildren(s.HeadingWnd())) {
    EXPECT_EQ(n.role, "column header");
    headings.push_back(n.name);
  }
  EXPECT_EQ(headings, (std::vector<std::string>{"Number", "Date", "Amount", "Payee", "Memo"}));
  EXPECT_EQ(WindowNode(s.HeadingWnd()).role, "pane");
}

}  // namespace
}  // namespace qftest
