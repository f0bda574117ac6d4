// The dialogs as a screen reader reads them: every edit named by the label
// that stands before it, the New Month choices as radio buttons of which
// one is checked, and the menu items' texts without their shortcuts.
#include "platform/testing/accessible_view.h"
#include "tests/app/app_session.h"

namespace qftest {
namespace {

// The tests open dialogs and look up menu items with accessibility switched on, then compare the
// role, name and state of each node they look up with what a screen reader should be given. Each
// dialog test queues its steps with InDialog first and then sends the command that opens the
// dialog, so the checks run while it is on screen and Escape ends it. Done() afterwards shows that
// the queued steps were used up. Controls are found by id, and an id is unique only within its
// dialog: 108 is "#" in one and "From:" in another.
struct DialogCase {
  int command;  // the menu command that opens it
  bool withAccount;
  int resourceId;
  std::vector<std::pair<int, std::string>> edits;  // id, its name
};

class DialogEdits : public ::testing::TestWithParam<DialogCase> {};

TEST_P(DialogEdits, AreNamedByTheirLabels) {
  const DialogCase& c = GetParam();
  AccessibilityOn on;
  Session s;
  // A command that needs an account cannot be chosen before one is open, so those cases open one
  // first. Command 100 runs without an account.
  if (c.withAccount) s.Open();
  s.user.InDialog(c.resourceId, {Look([&c](const DialogView& v) {
                                   for (const auto& [id, name] : c.edits) {
                                     AccessibleNode edit = DialogControl(v.hwnd, id);
                                     EXPECT_EQ(edit.role, "edit") << id;
                                     EXPECT_EQ(edit.name, name) << "edit " << id;
                                   }
                                 }),
                                 PressEscape()});
  EXPECT_TRUE(ChooseMenu(c.command));
  EXPECT_TRUE(s.user.Done());
}

INSTANTIATE_TEST_SUITE_P(
    Templates, DialogEdits,
    ::testing::Values(
        DialogCase{130, true, 110, {{108, "#"}, {110, "Date:"}, {106, "Payee:"}, {112, "$"}, {114, "Memo:"}}},
        DialogCase{135, true, 150,
                   {{100, "Months From:"}, {102, "Months To:"}, {104, "Numbers From:"}, {106, "Numbers To:"},
                    {108, "Amounts From:"}, {110, "Amounts To:"}, {112, "Payee:"}, {114, "Memo:"}}},
        DialogCase{145, true, 140, {{100, "Please enter your ending balance:"}}},
        DialogCase{100, false, 130,
                   {{101, "Name:"}, {104, "Street:"}, {107, "City:"}, {109, "State:"}, {111, "Zip:"},
                    {113, "Balance:"}, {115, "File Name:"}}}));

// Radio buttons that turn one another off themselves are still radio
// buttons: one of the group is checked, and a click moves the check.
TEST(NewMonthAccessible, ThirteenRadioButtonsOneChecked) {
  // Declared before the session, so accessibility is on before any window is created and stays on
  // until the session has been destroyed.
  AccessibilityOn on;
  Session s;
  s.Open();
  // Builds a step that walks all thirteen buttons, so it fails both when the expected one is not
  // checked and when a second one is.
  auto checkedOnly = [](int checkedId) {
    return Look([checkedId](const DialogView& v) {
      const char* names[] = {"January", "February", "March",     "April",   "May",      "June",    "July",
                             "August",  "September", "October", "November", "December", "Month 0"};
      for (int id = 102; id <= 114; ++id) {
        AccessibleNode radio = DialogControl(v.hwnd, id);
        EXPECT_EQ(radio.role, "radio button") << id;
        // Ids run from 102 to 114 and the names from 0 to 12, so button 105 is compared with
        // names[3], "April".
        EXPECT_EQ(radio.name, names[id - 102]);
        EXPECT_TRUE(radio.checkable);
        EXPECT_EQ(radio.checked, id == checkedId) << id;
      }
    });
  };
  // One group, named as its box: the dialog holds the box, the box the
  // thirteen buttons.
  auto grouped = Look([](const DialogView& v) {
    std::vector<AccessibleNode> members = DialogControlChildren(v.hwnd, 101);
    EXPECT_EQ(members.size(), 13u);
    for (const AccessibleNode& m : members) EXPECT_EQ(m.role, "radio button");
    AccessibleNode group = DialogControlParent(v.hwnd, 102);
    EXPECT_EQ(group.role, "group");
    EXPECT_EQ(group.name, "Months");
    std::vector<std::string> roles;
    for (const AccessibleNode& n : DialogChildren(v.hwnd)) roles.push_back(n.role);
    // The dialog's own children are just the box and two push buttons. A radio button listed here
    // as well would be reported twice to the reader.
    EXPECT_EQ(roles, (std::vector<std::string>{"group", "push button", "push button"}));
  });
  // The order matters: January (102) is checked when the dialog opens, and only after the tick on
  // April (105) may the check have moved there.
  s.user.InDialog(120, {checkedOnly(102), grouped, Tick(105), checkedOnly(105), PressEscape()});
  EXPECT_TRUE(ChooseMenu(115));
  EXPECT_TRUE(s.user.Done());
}

// A group box that frames edits leaves them to the dialog.
TEST(SearchAccessible, EditsStayTheDialogs) {
  AccessibilityOn on;
  Session s;
  s.Open();
  s.user.InDialog(150, {Look([](const DialogView& v) {
                          EXPECT_EQ(DialogControlParent(v.hwnd, 100).role, "dialog");
                          int edits = 0;
                          // Each comparison adds 1 or 0. The total of 8 matches the eight edits
                          // listed for dialog 150 in the table above.
                          for (const AccessibleNode& n : DialogChildren(v.hwnd)) edits += n.role == "edit";
                          EXPECT_EQ(edits, 8);
                        }),
                        PressEscape()});
  EXPECT_TRUE(ChooseMenu(135));
  EXPECT_TRUE(s.user.Done());
}

TEST(CheckEntryAccessible, CancelledIsACheckBox) {
  AccessibilityOn on;
  Session s;
  s.Open();
  s.user.InDialog(110, {Look([](const DialogView& v) {
                          AccessibleNode box = DialogControl(v.hwnd, 115);
                          EXPECT_EQ(box.role, "check box");
                          EXPECT_EQ(box.name, "Cancelled");
                        }),
                        PressEscape()});
  // Ctrl+E opens the same dialog 110 that the table reaches through command 130.
  PressCtrl('E');
  EXPECT_TRUE(s.user.Done());
}

// The labels of a dialog that read on their own (not labelled by another).
std::vector<std::string> OwnLabels(HWND dialog) {
  std::vector<std::string> names;
  for (const AccessibleNode& n : DialogChildren(dialog))
    if (n.role == "label" && n.labelledBy.empty()) names.push_back(n.name);
  return names;
}

std::string Trimmed(std::string text) {
  text.erase(0, text.find_first_not_of(' '));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The address lines read as one label, the first; the others are labelled
// by it, and "Payee:" and the rest stay as they are.
TEST(CheckEntryAccessible, TheAddressReadsAsOneLabel) {
  AccessibilityOn on;
  Session s;
  s.Open();
  s.user.InDialog(110, {Look([](const DialogView& v) {
                          const std::string address = v.Text(101) + ", " + v.Text(102) + ", " + v.Text(103);
                          EXPECT_EQ(DialogControl(v.hwnd, 101).name, address);
                          EXPECT_EQ(DialogControl(v.hwnd, 101).labelledBy, "");
                          EXPECT_EQ(DialogControl(v.hwnd, 102).labelledBy, address);
                          EXPECT_EQ(DialogControl(v.hwnd, 103).labelledBy, address);
                          EXPECT_EQ(DialogControl(v.hwnd, 107).name, "Payee:");
                          EXPECT_EQ(DialogControl(v.hwnd, 107).labelledBy, "");
                        }),
                        PressEscape()});
  PressCtrl('E');
  EXPECT_TRUE(s.user.Done());
}

// Each caption reads with the figure of its line, and the figures and "$"
// signs are labelled by their captions: seven label-value lines.
TEST(ReconciliationReportAccessible, CaptionsReadWithTheirFigures) {
  AccessibilityOn on;
  Session s;
  for (int month = 0; month <= 12; ++month)  // the whole year is read
    if (month != 1) WriteFileBytes(s.File("home" + std::to_string(month) + ".dat"), MonthBytes({}));
  s.Open();
  s.user.InDialog(140, {ClearText(100), Type(100, "250.00"), Press(IDOK)});
  s.user.InDialog(160, {Look([](const DialogView& v) {
                          const char* captions[] = {"Ending balance",         "- Outstanding checks",
                                                    "Subtotal",               "+ Outstanding deposits",
                                                    "Your balance should be", "Your balance is",
                                                    "Difference"};
                          std::vector<std::string> expected;
                          for (int i = 0; i < 7; ++i) {
                            const int id = 100 + 10 * i;
                            const std::string line = std::string(captions[i]) + " $ " + Trimmed(v.Text(id));
                            expected.push_back(line);
                            EXPECT_EQ(DialogControl(v.hwnd, id).labelledBy, line);
                          }
                          // The rules between them read as they are drawn.
                          for (int i = 0; i < 3; ++i) expected.push_back("------------------");
                          EXPECT_EQ(OwnLabels(v.hwnd), expected);
                        }),
                        Press(IDOK)});
  ASSERT_TRUE(ChooseMenu(145));
  EXPECT_TRUE(s.user.Done());
}

struct MenuText {
  int command;
  const char* name;
  // Empty for an item that has no shortcut.
  const char* shortcut;
};

class MenuItemsAccessible : public ::testing::TestWithParam<MenuText> {};

TEST_P(MenuItemsAccessible, NameWithoutTheShortcutAndTheShortcutApart) {
  AccessibilityOn on;
  Session s;
  const MenuText& m = GetParam();
  AccessibleNode item = MenuItem(m.command);
  EXPECT_EQ(item.role, "menu item");
  EXPECT_EQ(item.name, m.name);
  EXPECT_EQ(MenuItemShortcut(m.command), m.shortcut);
}

INSTANTIATE_TEST_SUITE_P(Menu, MenuItemsAccessible,
                         ::testing::Values(MenuText{100, "New...", "Ctrl+N"}, MenuText{120, "Print Window", "Ctrl+P"},
                                           MenuText{121, "Print Register", "Ctrl+G"},
                                           MenuText{175, "Show Balance", "Ctrl+B"},
                                           MenuText{165, "About Quillfen...", ""}));

// The parameterised tests are registered under the prefix "Menu/", so this plain test can use the
// same suite name.
TEST(MenuItemsAccessible, ShowBalanceSaysItsCheckMark) {
  AccessibilityOn on;
  Session s;
  EXPECT_TRUE(MenuItem(175).checked);
  // Asserted, because the last check would tell nothing if the command had not run.
  ASSERT_TRUE(ChooseMenu(175));
  EXPECT_FALSE(MenuItem(175).checked);
}

}  // namespace
}  // namespace qftest
