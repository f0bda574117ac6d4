// Enter, Esc and the window's Close in a dialog: Enter presses the default
// button (control 1 when there is none, nothing when it is disabled); Esc
// and Close act as a click on control 2, through its bound handler if any.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <cstring>

#include "platform/qt/dialog_window.h"
#include "platform/qt/user_interface.h"
#include "platform/testing/scripted_user.h"
#include "tests/platform/dialog_test_templates.h"

using namespace platform::test;
using namespace dialog_test;

namespace {

// The form with its own handlers for Next (119) and, optionally, Cancel (2).
class HandledForm : public FormDialog {
 public:
  HandledForm(FormRecord* record, bool ownCancel) : FormDialog(nullptr, record) {
    OnControl(119, [this] { EndDialog(119); });
    if (ownCancel) OnControl(2, [this] { EndDialog(42); });
  }
};

struct KeyCase {
  const char* name;
  DialogStep step;
  bool ownCancel;
  int result;
};

class DialogKeys : public ::testing::TestWithParam<KeyCase> {
 protected:
  void SetUp() override { RegisterTestTemplates(); }
  FormRecord record{};
};

TEST_P(DialogKeys, EndTheDialogAsTheirButton) {
  ScriptedUser user;
  user.InDialog(FormId, {Type(202, "Ann"), GetParam().step});
  HandledForm dialog(&record, GetParam().ownCancel);
  EXPECT_EQ(platform::CurrentUserInterface().RunDialog(dialog), GetParam().result);
  // Only OK copies the controls back.
  EXPECT_STREQ(record.Name, GetParam().result == IDOK ? "Ann" : "");
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DialogKeys,
    ::testing::Values(KeyCase{"EnterPressesTheDefaultButton", PressEnter(), false, 119},
                      KeyCase{"EscapeIsCancel", PressEscape(), false, IDCANCEL},
                      KeyCase{"CloseIsCancel", CloseBox(), false, IDCANCEL},
                      KeyCase{"EscapeRunsTheBoundCancelHandler", PressEscape(), true, 42},
                      KeyCase{"CloseRunsTheBoundCancelHandler", CloseBox(), true, 42},
                      KeyCase{"ThePushButtonOk", Press(IDOK), false, IDOK},
                      KeyCase{"ThePushButtonCancel", Press(IDCANCEL), true, 42}),
    [](const auto& info) { return std::string(info.param.name); });

// Enter presses the push button that has the focus; once the focus is on a
// control that is not a push button, the template's default again.
struct FocusCase {
  const char* name;
  int tabs;    // Tab presses from the first tab stop (202, 203, 209, 119, 1, 2, 202 ...)
  int result;  // what Enter then ends the dialog with
};

class EnterOnTheFocus : public ::testing::TestWithParam<FocusCase> {
 protected:
  void SetUp() override { RegisterTestTemplates(); }
  FormRecord record{};
};

TEST_P(EnterOnTheFocus, PressesTheFocusedPushButtonElseTheDefault) {
  ScriptedUser user;
  std::vector<DialogStep> steps{Type(202, "Ann")};
  for (int i = 0; i < GetParam().tabs; ++i) steps.push_back(PressKey(9));
  steps.push_back(PressEnter());
  user.InDialog(FormId, steps);
  HandledForm dialog(&record, true);
  EXPECT_EQ(platform::CurrentUserInterface().RunDialog(dialog), GetParam().result);
  EXPECT_STREQ(record.Name, GetParam().result == IDOK ? "Ann" : "");
}

INSTANTIATE_TEST_SUITE_P(Focus, EnterOnTheFocus,
                         ::testing::Values(FocusCase{"InAnEdit", 1, 119}, FocusCase{"OnTheDefaultButton", 3, 119},
                                           FocusCase{"OnOk", 4, IDOK}, FocusCase{"OnCancel", 5, 42},
                                           FocusCase{"PastTheButtonsIntoAnEditAgain", 6, 119}),
                         [](const auto& info) { return std::string(info.param.name); });

// The button Enter would press is the one shown as the default, as the
// focus moves in the active dialog.
TEST(DialogEnter, TheFocusedPushButtonShowsAsTheDefault) {
  RegisterTestTemplates();
  FormRecord record{};
  std::vector<std::vector<int>> seen;  // the ids shown as default after each step
  auto note = [&seen](const DialogView& v) {
    std::vector<int> shown;
    for (int id : {119, 1, 2}) {
      auto* button = qobject_cast<QPushButton*>(platform::FindDialogControl(v.hwnd, id)->widget.data());
      if (button && button->isDefault()) shown.push_back(id);
    }
    seen.push_back(shown);
  };
  auto activate = [](const DialogView& v) {
    QWidget* widget = platform::AsDialogWindow(v.hwnd)->Widget();
    QApplication::setActiveWindow(widget);
    ASSERT_TRUE(widget->isActiveWindow());
  };
  ScriptedUser user;
  user.InDialog(FormId, {Look(activate), Look(note), PressKey(9), PressKey(9), PressKey(9), Look(note), PressKey(9),
                         Look(note), PressKey(9), Look(note), PressKey(9), Look(note), PressEscape()});
  HandledForm dialog(&record, false);
  platform::CurrentUserInterface().RunDialog(dialog);
  EXPECT_EQ(seen, (std::vector<std::vector<int>>{{119}, {119}, {1}, {2}, {119}}));
}

TEST(DialogEnter, ADisabledDefaultButtonTakesNoEnter) {
  RegisterTestTemplates();
  FormRecord record{};
  struct NoNext : HandledForm {
    explicit NoNext(FormRecord* r) : HandledForm(r, false) {}
    void SetupWindow() override {
      HandledForm::SetupWindow();
      EnableWindow(GetDlgItem(HWindow, 119), FALSE);
    }
  } dialog(&record);
  ScriptedUser user;
  user.InDialog(FormId, {PressEnter(), Press(119), Look([](const DialogView& v) { EXPECT_FALSE(v.Enabled(119)); }),
                         Press(IDOK)});
  EXPECT_EQ(platform::CurrentUserInterface().RunDialog(dialog), IDOK);
}

// A dialog without buttons (as the About box) closes with Enter, Esc or Close.
TEST(DialogEnter, WithoutButtonsEnterIsOkAndEscapeCancel) {
  RegisterTestTemplates();
  const struct {
    DialogStep step;
    int result;
  } cases[] = {{PressEnter(), IDOK}, {PressEscape(), IDCANCEL}, {CloseBox(), IDCANCEL}};
  for (const auto& c : cases) {
    ScriptedUser user;
    user.InDialog(BareId, {c.step});
    Dialog dialog(nullptr, BareId);
    EXPECT_EQ(platform::CurrentUserInterface().RunDialog(dialog), c.result);
  }
}

}  // namespace

// The arrow keys move the focus round the focused control's group, and an
// automatic radio button they reach is selected; a WS_GROUP mark ends the
// group.
TEST(DialogArrows, MoveRoundTheGroupAndSelectRadioButtons) {
  constexpr int ArrowsId = 9060;
  RegisterDialogResource(ArrowsId, DialogTemplate{"Arrows", 0, 0, 100, 80, WS_POPUP | WS_CAPTION,
                                                  {{1, ControlKind::DefPushButton, "OK", 5, 60, 40, 14, WS_TABSTOP},
                                                   {201, ControlKind::AutoRadioButton, "A", 5, 5, 40, 12, 0},
                                                   {202, ControlKind::AutoRadioButton, "B", 5, 20, 40, 12, 0},
                                                   {203, ControlKind::AutoRadioButton, "C", 5, 35, 40, 12, 0},
                                                   {2, ControlKind::PushButton, "Cancel", 50, 60, 40, 14,
                                                    WS_TABSTOP | WS_GROUP}}});
  struct Expect {
    int focused;
    int checked;  // the one radio button on, 0 for none
  };
  std::vector<Expect> seen;
  auto note = [&seen](const DialogView& v) {
    Expect e{0, 0};
    for (int id : {1, 201, 202, 203, 2})
      if (v.Focused(id)) e.focused = id;
    for (int id : {201, 202, 203})
      if (v.Checked(id)) e.checked = id;
    seen.push_back(e);
  };
  ScriptedUser user;
  user.InDialog(ArrowsId, {Look(note), PressArrow(ArrowKey::Down), Look(note), PressArrow(ArrowKey::Right), Look(note),
                           PressArrow(ArrowKey::Up), PressArrow(ArrowKey::Up), Look(note), PressArrow(ArrowKey::Left),
                           Look(note), PressArrow(ArrowKey::Down), Look(note), PressEscape()});
  Dialog dialog(nullptr, ArrowsId);
  EXPECT_EQ(platform::CurrentUserInterface().RunDialog(dialog), IDCANCEL);
  const std::vector<std::pair<int, int>> expected = {
      {1, 0}, {201, 201}, {202, 202}, {1, 201}, {203, 203}, {1, 203}};
  ASSERT_EQ(seen.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(seen[i].focused, expected[i].first) << i;
    EXPECT_EQ(seen[i].checked, expected[i].second) << i;
  }
}
