// The scripted user with dialogs: nested modal things in queue order, and
// the failures for a script that does not fit what the program does.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/qt/user_interface.h"
#include "platform/services.h"
#include "platform/testing/scripted_user.h"
#include "tests/platform/dialog_test_templates.h"

using namespace platform::test;
using namespace dialog_test;

namespace {

// The tests queue dialog steps and message box answers in a ScriptedUser, then run a real dialog
// through the current user interface, which plays the queue against it. The ScriptedUser is
// created before the dialog runs, and its Shown list and Done tell afterwards what happened. A
// script that does not fit is reported as a test failure, so those tests wrap the run in
// EXPECT_NONFATAL_FAILURE.
int RunModal(Dialog& dialog) { return platform::CurrentUserInterface().RunDialog(dialog); }

// OK asks a question over the dialog, then shows an inner dialog for each
// Yes, as a search shows its matches from its OK handler.
class OuterForm : public FormDialog {
 public:
  explicit OuterForm(FormRecord* record) : FormDialog(nullptr, record) {
    OnControl(1, [this] {
      // The handle is kept so the test can compare owners after the dialog has ended.
      window = HWindow;
      while (MessageBox(HWindow, "Show one?", "Question", MB_YESNO) == IDYES) {
        // A fresh zeroed record for each pass makes the inner name field start empty, whatever was
        // typed outside.
        FormRecord inner{};
        FormDialog view(this, &inner);
        innerResults.push_back(RunModal(view));
      }
      // Reached only after an answer other than Yes, so the outer dialog outlasts its inner ones.
      Ok();
    });
  }
  std::vector<int> innerResults;
  HWND window = nullptr;
};

class ScriptedDialogs : public ::testing::Test {
 protected:
  void SetUp() override { RegisterTestTemplates(); }
  FormRecord record{};
};

TEST_F(ScriptedDialogs, NestedModalThingsComeInQueueOrder) {
  ScriptedUser user;
  // Press(1) starts the OK handler, and the remaining entries are used up inside it: Yes, a dialog
  // cancelled by button 2, Yes, a dialog cancelled by Escape, No.
  user.InDialog(FormId, {Type(202, "outer"), Press(1)})
      .Answer(IDYES)
      .InDialog(FormId, {Look([](const DialogView& v) { EXPECT_EQ(v.Text(202), ""); }), Press(119), Press(2)})
      .Answer(IDYES)
      .InDialog(FormId, {PressEscape()})
      .Answer(IDNO);
  OuterForm dialog(&record);
  EXPECT_EQ(RunModal(dialog), IDOK);
  EXPECT_EQ(dialog.innerResults, (std::vector<int>{IDCANCEL, IDCANCEL}));
  EXPECT_STREQ(record.Name, "outer");
  // The six are the outer dialog at 0, the boxes at 1, 3 and 5, and the inner dialogs at 2 and 4.
  // Items stand in the order they opened, not ended.
  ASSERT_EQ(user.Shown.size(), 6u);
  ASSERT_NE(dialog.window, nullptr);
  EXPECT_EQ(user.Shown[1].owner, dialog.window);  // the box was asked over the outer dialog...
  EXPECT_EQ(user.Shown[2].owner, dialog.window);  // ...the inner dialog is its child...
  EXPECT_EQ(user.Shown[0].result, IDOK);          // ...and the outer one ended after them
  EXPECT_EQ(user.Shown[2].kind, ShownItem::Dialog);
  EXPECT_EQ(user.Shown[5].text, "Show one?");
  EXPECT_TRUE(user.Done());
}

TEST_F(ScriptedDialogs, StepsLeftAfterTheDialogEndedFail) {
  ScriptedUser user;
  user.InDialog(FormId, {Press(2), Type(202, "late")});
  FormDialog dialog(nullptr, &record);
  // The macro wants exactly one failure, and its text must contain this part.
  EXPECT_NONFATAL_FAILURE(RunModal(dialog), "ended with 2 before step 2 of 2");
  // Cancelling leaves the record as it was.
  EXPECT_STREQ(record.Name, "");
}

TEST_F(ScriptedDialogs, ADialogStillOpenAfterItsStepsFailsAndIsCancelled) {
  ScriptedUser user;
  user.InDialog(FormId, {Type(202, "open")});
  FormDialog dialog(nullptr, &record);
  int result = 0;
  EXPECT_NONFATAL_FAILURE(result = RunModal(dialog), "still open after its 1 steps");
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(user.Shown.at(0).result, IDCANCEL);
}

TEST_F(ScriptedDialogs, AnUnexpectedDialogFailsAndIsCancelled) {
  ScriptedUser user;
  user.InDialog(BareId, {PressEnter()});
  FormDialog dialog(nullptr, &record);
  int result = 0;
  EXPECT_NONFATAL_FAILURE(result = RunModal(dialog), "Unexpected dialog 9001 \"Test Form\"; the script expected dialog 9002");
  EXPECT_EQ(result, IDCANCEL);
  // The entry that did not match stays in the queue, so the bare dialog run next still finds its
  // PressEnter step.
  EXPECT_FALSE(user.Done());
  Dialog bare(nullptr, BareId);
  EXPECT_EQ(RunModal(bare), IDOK);
}

TEST_F(ScriptedDialogs, AStepOnAMissingControlFails) {
  ScriptedUser user;
  user.InDialog(FormId, {Type(555, "x"), Press(2)});
  FormDialog dialog(nullptr, &record);
  EXPECT_NONFATAL_FAILURE(RunModal(dialog), "has no control 555");
}

TEST_F(ScriptedDialogs, AnUnregisteredTemplateFails) {
  ScriptedUser user;
  Dialog dialog(nullptr, 4242);
  int result = 0;
  EXPECT_NONFATAL_FAILURE(result = RunModal(dialog), "Dialog template 4242 is not registered");
  // A dialog that could not be created gives -1, distinct from a cancelled one.
  EXPECT_EQ(result, -1);
}

TEST_F(ScriptedDialogs, PressingADisabledButtonDoesNothing) {
  struct NoOk : FormDialog {
    explicit NoOk(FormRecord* r) : FormDialog(nullptr, r) {}
    void SetupWindow() override {
      // The base setup comes first, so the OK button is there to be disabled.
      FormDialog::SetupWindow();
      EnableWindow(GetDlgItem(HWindow, IDOK), FALSE);
    }
  } dialog(&record);
  ScriptedUser user;
  // The Look step runs only if the dialog is still open after the press on OK; Cancel then ends
  // it.
  user.InDialog(FormId, {Press(IDOK), Look([](const DialogView& v) { EXPECT_FALSE(v.Enabled(IDOK)); }), Press(IDCANCEL)});
  EXPECT_EQ(RunModal(dialog), IDCANCEL);
}

}  // namespace
