// Enter, Esc and the window's Close in a dialog: Enter presses the default
// button (control 1 when there is none, nothing when it is disabled); Esc
// and Close act as a click on control 2, through its bound handler if any.
#include <gtest/gtest.h>

#include <cstring>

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
