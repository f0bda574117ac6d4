// A dialog built from a template, worked through the scripted user: its
// transfer record after OK, after Cancel, and with texts too long for it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

#include "platform/qt/native_window.h"
#include "platform/qt/real_user_interface.h"
#include "platform/qt/user_interface.h"
#include "platform/testing/scripted_user.h"
#include "tests/platform/dialog_test_templates.h"

using namespace platform::test;
using namespace dialog_test;

namespace {

// Each test gets its own record and scripted user. The steps are handed to user.InDialog first,
// then the dialog is built on the record and Run plays it, so the assertions after Run see what
// the dialog left in the record.
class DialogTransfer : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTestTemplates();
    std::strcpy(record.Name, "Ann");
    std::strcpy(record.Code, "12");
    // Left belongs to radio button 206, because FormDialog creates its controls in the order of
    // the record's fields; the record therefore opens with 206 checked.
    record.Left = 1;
  }
  int Run(Dialog& dialog) { return platform::CurrentUserInterface().RunDialog(dialog); }

  // Value-initialised, so Flag, Right and Other start at 0 and the bytes behind the short texts
  // are zero.
  FormRecord record{};
  ScriptedUser user;
};

TEST_F(DialogTransfer, OpensShowingTheRecord) {
  user.InDialog(FormId, {Look([](const DialogView& v) {
                           EXPECT_EQ(v.caption, "Test Form");
                           EXPECT_EQ(v.Text(202), "Ann");
                           EXPECT_EQ(v.Text(203), "12");
                           EXPECT_FALSE(v.Checked(204));
                           EXPECT_TRUE(v.Checked(206));
                           EXPECT_FALSE(v.Checked(207));
                         }),
                         Press(2)});
  FormDialog dialog(nullptr, &record);
  Run(dialog);
  // Stops the test here if nothing was shown, since the lines below index Shown[0].
  ASSERT_EQ(user.Shown.size(), 1u);
  EXPECT_EQ(user.Shown[0].kind, ShownItem::Dialog);
  EXPECT_EQ(user.Shown[0].resourceId, FormId);
  EXPECT_EQ(user.Shown[0].caption, "Test Form");
  EXPECT_EQ(user.Shown[0].controls.at(202), "Ann");
  EXPECT_EQ(user.Shown[0].controls.at(201), "&Name:");
  EXPECT_EQ(user.Shown[0].controls.at(204), "Fla&g");  // the check box, first of its id
  EXPECT_EQ(user.Shown[0].result, IDCANCEL);
}

TEST_F(DialogTransfer, OkCopiesTheControlsIntoTheRecord) {
  // Type adds to the text already there: "Ann" becomes "Ann Lee" and "12" becomes "123". Ticking
  // 207 clears 206, as both are in the group that box 205 opens; 208 starts a group of its own, so
  // Other stays 0.
  user.InDialog(FormId, {Type(202, " Lee"), Type(203, "3"), Tick(204), Tick(207), Press(1)});
  FormDialog dialog(nullptr, &record);
  EXPECT_EQ(Run(dialog), IDOK);
  EXPECT_STREQ(record.Name, "Ann Lee");
  EXPECT_STREQ(record.Code, "123");
  EXPECT_EQ(record.Flag, 1);
  EXPECT_EQ(record.Left, 0);
  EXPECT_EQ(record.Right, 1);
  EXPECT_EQ(record.Other, 0);
  EXPECT_EQ(dialog.Result, IDOK);
  EXPECT_EQ(dialog.HWindow, nullptr);  // the window is gone after the run
}

TEST_F(DialogTransfer, CancelLeavesTheRecordAsItWas) {
  FormRecord before = record;
  user.InDialog(FormId, {Type(202, "xyz"), Tick(204), Tick(208), Press(2)});
  FormDialog dialog(nullptr, &record);
  EXPECT_EQ(Run(dialog), IDCANCEL);
  // Compares all 34 bytes (21 + 5 + 4 * 2). The record has no padding, so a difference can only
  // come from a field.
  EXPECT_EQ(std::memcmp(&before, &record, sizeof record), 0);
}

TEST_F(DialogTransfer, TextsAreCutToTheirFieldAndZeroFilled) {
  std::memset(record.Name, 'z', sizeof record.Name);  // no terminator: at most 20 are shown
  user.InDialog(FormId, {Look([](const DialogView& v) { EXPECT_EQ(v.Text(202), std::string(20, 'z')); }),
                         PutText(202, std::string(30, 'a')), PutText(203, "7"), Press(1)});
  FormDialog dialog(nullptr, &record);
  Run(dialog);
  // The explicit length makes the comparison cover all 21 bytes: 20 of the 30 letters and the
  // terminator.
  EXPECT_EQ(std::string(record.Name, sizeof record.Name), std::string(20, 'a') + '\0');
  // The old "12" must leave no trace: its second byte becomes zero too. The length 5 is needed
  // because the literal would otherwise end at its first zero.
  EXPECT_EQ(std::string(record.Code, sizeof record.Code), std::string("7\0\0\0\0", 5));
}

TEST_F(DialogTransfer, TextsCrossInCodePage1252) {
  // One byte per character: E9 is é and 80 is the euro sign. The ü typed below must likewise
  // arrive as the single byte FC.
  std::strcpy(record.Name, "Caf\xE9 \x80");
  user.InDialog(FormId, {Look([](const DialogView& v) { EXPECT_EQ(v.Text(202), "Caf\xE9 \x80"); }),
                         Type(202, "ü"), Press(1)});
  FormDialog dialog(nullptr, &record);
  Run(dialog);
  EXPECT_STREQ(record.Name, "Caf\xE9 \x80\xFC");
}

// A dialog whose own OK handler checks the record before it ends, as the
// system's dialogs do: copy, validate, then the standard OK.
class CheckedForm : public FormDialog {
 public:
  CheckedForm(FormRecord* record) : FormDialog(nullptr, record) {
    // The handler keeps the record's pointer, so the record must outlive the dialog.
    OnControl(1, [this, record] {
      // Copies first, so that the check below sees the text just typed and not the record's
      // earlier name.
      TransferData(TF_GETDATA);
      ++presses;
      // With an empty name Ok is not called and the dialog stays open for another try.
      if (record->Name[0] != '\0') Ok();
    });
  }
  int presses = 0;
};

TEST_F(DialogTransfer, ABoundHandlerTakesTheClickOnOk) {
  // The first press finds the name empty, and the Look after it shows the dialog still running;
  // the second finds "Bo" and ends it, hence two presses.
  user.InDialog(FormId, {ClearText(202), Press(1), Look([](const DialogView& v) { EXPECT_EQ(v.Text(202), ""); }),
                         Type(202, "Bo"), Press(1)});
  CheckedForm dialog(&record);
  EXPECT_EQ(Run(dialog), IDOK);
  EXPECT_EQ(dialog.presses, 2);
  EXPECT_STREQ(record.Name, "Bo");
}

TEST_F(DialogTransfer, ControlObjectsMayBeMembers) {
  struct MemberForm : Dialog {
    // Only 202 is bound; Name is the record's first field, so the one control still lines up with
    // it.
    explicit MemberForm(FormRecord* r) : Dialog(nullptr, FormId), name(this, 202, sizeof r->Name) { TransferBuffer = r; }
    Edit name;
  };
  user.InDialog(FormId, {Type(202, "!"), Press(1)});
  {
    // The inner scope destroys the dialog before the last check. The member Edit is destroyed
    // before its Dialog base, which must not delete it as it might a control made with new.
    MemberForm dialog(&record);
    EXPECT_EQ(Run(dialog), IDOK);
    EXPECT_EQ(dialog.BoundControls.size(), 1u);
  }
  EXPECT_STREQ(record.Name, "Ann!");
}

}  // namespace

namespace {

// The real user interface runs the dialog with QDialog::exec until a
// button ends it; the window is gone afterwards.
TEST(RealDialogRun, RunsModallyUntilEndDialog) {
  RegisterTestTemplates();
  FormRecord record{};
  std::strcpy(record.Name, "Ann");
  // Queued before RunDialog because that call blocks; the timer fires once the dialog's own event
  // loop is running.
  QTimer::singleShot(0, [] {
    auto* window = platform::NativeWindow::FromWidget(QApplication::activeModalWidget());
    ASSERT_NE(window, nullptr);
    // Replaces the whole text, so the record ends with "Typed" and not "AnnTyped".
    SetDlgItemText(window, 202, "Typed");
    static_cast<QAbstractButton*>(GetDlgItem(window, IDOK)->widget.data())->click();
  });
  FormDialog dialog(nullptr, &record);
  EXPECT_EQ(platform::RealUserInterface().RunDialog(dialog), IDOK);
  EXPECT_STREQ(record.Name, "Typed");
  EXPECT_EQ(dialog.HWindow, nullptr);
}

TEST(RealDialogRun, TheWindowsCloseIsCancel) {
  RegisterTestTemplates();
  FormRecord record{};
  QTimer::singleShot(0, [] {
    // Closes the window itself without pressing button 2, and the run must still return IDCANCEL.
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  FormDialog dialog(nullptr, &record);
  EXPECT_EQ(platform::RealUserInterface().RunDialog(dialog), IDCANCEL);
}

}  // namespace
