// The window built from a template: positions in dialog units, the radio
// groups of its group marks, template order as tab order, mnemonics, and
// the lookup of an id finding the first control that carries it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include "platform/qt/dialog_session.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/user_interface.h"
#include "platform/testing/scripted_user.h"
#include "tests/platform/dialog_test_templates.h"

using namespace platform::test;
using namespace dialog_test;

namespace {

// The record starts zeroed for each test and is a member, so it outlives the dialogs that are
// given its address.
class DialogLayout : public ::testing::Test {
 protected:
  void SetUp() override { RegisterTestTemplates(); }
  FormRecord record{};
};

TEST(DialogUnits, ConvertWithTheSystemFont) {
  platform::DialogBaseUnits base = platform::SystemDialogUnits();
  // Square units of 2.5 pixels, wide enough for the font's digits.
  EXPECT_EQ(base.charWidth, 10);
  EXPECT_EQ(base.charHeight, 20);
  // x * 10 / 4 and y * 20 / 8, rounded half away from zero.
  EXPECT_EQ(platform::DialogUnitsToPixelsX(231, base), 578);
  // 21 * 10 / 4 is 52.5, which goes up to 53; cutting off the fraction would give 52.
  EXPECT_EQ(platform::DialogUnitsToPixelsX(21, base), 53);
  // The negative half shows the direction: -7.5 goes to -8, where adding a half and rounding down
  // would give -7.
  EXPECT_EQ(platform::DialogUnitsToPixelsX(-3, base), -8);
  EXPECT_EQ(platform::DialogUnitsToPixelsY(12, base), 30);
  // 5 * 20 / 8 is 12.5 and becomes 13, the top of control 202 in the next test.
  EXPECT_EQ(platform::DialogUnitsToPixelsY(5, base), 13);
  EXPECT_EQ(platform::DialogUnitsToPixelsY(100, base), 250);
}

// At 2.5 pixels a unit, the 500 by 300 window is 200 by 120 units. The button's top of 238 is 95
// units, 237.5 rounded up. A change to the base units moves all these figures.
TEST_F(DialogLayout, ControlsStandWhereTheTemplateSays) {
  FormDialog dialog(nullptr, &record);
  // The session builds the window without running the dialog, so a test can look at the controls
  // directly, with no scripted user.
  platform::DialogSession session(dialog);
  ASSERT_NE(session.Window(), nullptr);
  EXPECT_EQ(session.Window()->Widget()->size(), QSize(500, 300));
  EXPECT_EQ(session.Window()->FindControl(202)->widget->geometry(), QRect(100, 13, 250, 30));
  EXPECT_EQ(session.Window()->FindControl(119)->widget->geometry(), QRect(25, 238, 100, 35));
  EXPECT_EQ(session.Window()->Widget()->windowTitle(), "Test Form");
  EXPECT_STREQ(dialog.Title(), "Test Form");
  // The dialog and the session share one window, so calls through HWindow and through
  // session.Window() reach the same controls.
  EXPECT_EQ(dialog.HWindow, session.Window());
}

TEST_F(DialogLayout, ALabelWiderThanItsBoxReachesIntoTheRoomBesideIt) {
  FormDialog dialog(nullptr, &record);
  platform::DialogSession session(dialog);
  QRect label = session.Window()->FindControl(201)->widget->geometry();
  QRect edit = session.Window()->FindControl(202)->widget->geometry();
  EXPECT_GT(label.width(), 30);  // 12 units hold less than "Name:" in the system font
  // The label grows to just its size hint and no further, and the next check keeps it short of the
  // edit, which begins at pixel 100.
  EXPECT_EQ(label.width(), session.Window()->FindControl(201)->widget->sizeHint().width());
  EXPECT_LT(label.right(), edit.left());
}

TEST_F(DialogLayout, OnlyTheTemplatesDefaultButtonIsDefault) {
  FormDialog dialog(nullptr, &record);
  platform::DialogSession session(dialog);
  for (int id : {119, 1, 2}) {
    auto* button = qobject_cast<QPushButton*>(session.Window()->FindControl(id)->widget.data());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->isDefault(), id == 119) << id;
    // Qt turns autoDefault on for push buttons in a QDialog, and such a button becomes the default
    // as soon as it takes the focus. It has to be off for the template's choice to stand.
    EXPECT_FALSE(button->autoDefault()) << id;
  }
}

// 206 and 207 exclude each other, while 208 stands in a group of its own: ticking it leaves 207
// on. A user can turn a radio button off only by choosing another in its group, so pressing 207
// again and unticking 208 change nothing.
TEST_F(DialogLayout, RadioButtonsFormTheGroupsOfTheMarks) {
  ScriptedUser user;
  // Makes a step that checks all three buttons when the script reaches it. The states are captured
  // by value, since the step runs inside RunDialog, long after this call has returned.
  auto states = [](bool left, bool right, bool other) {
    return Look([=](const DialogView& v) {
      EXPECT_EQ(v.Checked(206), left);
      EXPECT_EQ(v.Checked(207), right);
      EXPECT_EQ(v.Checked(208), other);
    });
  };
  user.InDialog(FormId, {states(false, false, false), Tick(206), states(true, false, false), Tick(207),
                         states(false, true, false), Press(207), states(false, true, false),  // stays on
                         Tick(208), states(false, true, true), Untick(208), states(false, true, true),
                         Press(2)});
  FormDialog dialog(nullptr, &record);
  platform::CurrentUserInterface().RunDialog(dialog);
}

// Exclusion applies to the user's clicks, not to what the program sets: both buttons of one group
// start on, and OK copies both back as 1. A radio group that enforced itself on every change would
// lose one of them.
TEST_F(DialogLayout, TheProgramMaySetAnyRadioState) {
  record.Left = 1;
  record.Right = 1;
  ScriptedUser user;
  user.InDialog(FormId, {Look([](const DialogView& v) {
                           EXPECT_TRUE(v.Checked(206));
                           EXPECT_TRUE(v.Checked(207));
                         }),
                         Press(1)});
  FormDialog dialog(nullptr, &record);
  platform::CurrentUserInterface().RunDialog(dialog);
  EXPECT_EQ(record.Left, 1);
  EXPECT_EQ(record.Right, 1);
}

TEST_F(DialogLayout, TabGoesThroughTheTabStopsInTemplateOrder) {
  ScriptedUser user;
  std::vector<DialogStep> steps;
  auto focusIs = [](int id) { return Look([id](const DialogView& v) { EXPECT_TRUE(v.Focused(id)) << id; }); };
  steps.push_back(focusIs(202));  // the first tab stop has the focus when the dialog opens
  // The last 202 proves that Tab wraps from the final stop to the first. Controls that are not tab
  // stops, such as the radio buttons, are passed over.
  for (int id : {203, 209, 119, 1, 2, 202}) {
    steps.push_back(PressKey(9));
    steps.push_back(focusIs(id));
  }
  steps.push_back(Press(2));
  user.InDialog(FormId, steps);
  FormDialog dialog(nullptr, &record);
  platform::CurrentUserInterface().RunDialog(dialog);
}

TEST_F(DialogLayout, AStaticsMnemonicLeadsToTheNextControl) {
  FormDialog dialog(nullptr, &record);
  platform::DialogSession session(dialog);
  auto* name = qobject_cast<QLabel*>(session.Window()->FindControl(201)->widget.data());
  ASSERT_NE(name, nullptr);
  // The buddy is what makes the mnemonic work: Alt+N on the label moves the focus to the edit
  // after it.
  EXPECT_EQ(name->buddy(), session.Window()->FindControl(202)->widget.data());
  EXPECT_EQ(name->text(), "&Name:");  // shown with N underlined
  // The second control of id 204 is the label "Code:": no mnemonic, no buddy.
  auto* code = qobject_cast<QLabel*>(session.Window()->Controls()[5]->widget.data());
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(code->text(), "Code:");
  EXPECT_EQ(code->buddy(), nullptr);
  EXPECT_TRUE(code->alignment() & Qt::AlignRight);
}

TEST(DialogMnemonics, DoubledAmpersandShowsOne) {
  RegisterTestTemplates();
  Dialog dialog(nullptr, BareId);
  platform::DialogSession session(dialog);
  auto* label = qobject_cast<QLabel*>(session.Window()->Controls()[0]->widget.data());
  ASSERT_NE(label, nullptr);
  // A QLabel without a buddy draws ampersands as they are, so the doubled mark must be reduced to
  // one before the label gets the text.
  EXPECT_EQ(label->text(), "Tom & Jerry");
  char text[32];
  GetDlgItemText(dialog.HWindow, -1, text, sizeof text);
  EXPECT_STREQ(text, "Tom && Jerry");  // the control's text keeps its marks
}

// Id 204 is carried by both the check box at index 4 and the label at index 5. Reading and writing
// by id must agree on the first; the second can be reached only by its index.
TEST_F(DialogLayout, AnIdFindsTheFirstControlCarryingIt) {
  FormDialog dialog(nullptr, &record);
  platform::DialogSession session(dialog);
  HWND first = GetDlgItem(dialog.HWindow, 204);
  EXPECT_EQ(first, session.Window()->Controls()[4].get());  // the check box, not the label after it
  char text[32];
  // The count includes the mnemonic mark but not the closing null: "Fla&g" gives 5.
  EXPECT_EQ(GetDlgItemText(dialog.HWindow, 204, text, sizeof text), 5u);
  EXPECT_STREQ(text, "Fla&g");
  EXPECT_TRUE(SetDlgItemText(dialog.HWindow, 204, "Done"));
  EXPECT_EQ(session.Window()->Controls()[4]->Text(), "Done");
  EXPECT_EQ(session.Window()->Controls()[5]->Text(), "Code:");
  EXPECT_FALSE(SetDlgItemText(dialog.HWindow, 777, "none"));
  // An unknown id also empties the buffer, which still held "Fla&g", so a caller that ignores the
  // count reads no stale text.
  EXPECT_EQ(GetDlgItemText(dialog.HWindow, 777, text, sizeof text), 0u);
  EXPECT_STREQ(text, "");
}

TEST_F(DialogLayout, GetDlgItemTextCutsToTheBuffer) {
  FormDialog dialog(nullptr, &record);
  platform::DialogSession session(dialog);
  SetDlgItemText(dialog.HWindow, 202, "abcdefgh");
  // Filled with x so that a missing terminator would show. Four bytes hold three characters and
  // the null, and the count returned is the 3 copied, not the 8 there were.
  char text[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(GetDlgItemText(dialog.HWindow, 202, text, sizeof text), 3u);
  EXPECT_STREQ(text, "abc");
}

}  // namespace

TEST(DialogStatics, AlignAsTheirStyleSays) {
  constexpr int AlignId = 9050;
  // The template is registered under its own id before the dialog that names it is built.
  RegisterDialogResource(AlignId, DialogTemplate{"Align", 0, 0, 100, 40, WS_POPUP | WS_CAPTION,
                                                 {{301, ControlKind::Static, "L", 5, 5, 90, 8, SS_LEFT},
                                                  {302, ControlKind::Static, "C", 5, 15, 90, 8, SS_CENTER},
                                                  {303, ControlKind::Static, "R", 5, 25, 90, 8, SS_RIGHT}}});
  Dialog dialog(nullptr, AlignId);
  platform::DialogSession session(dialog);
  const std::pair<int, Qt::Alignment> expected[] = {
      {301, Qt::AlignLeft}, {302, Qt::AlignHCenter}, {303, Qt::AlignRight}};
  for (const auto& [id, align] : expected) {
    auto* label = qobject_cast<QLabel*>(session.Window()->FindControl(id)->widget.data());
    ASSERT_NE(label, nullptr) << id;
    // The mask drops the vertical flags, which a label's alignment also carries and which would
    // spoil a plain comparison.
    EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, align) << id;
  }
}
