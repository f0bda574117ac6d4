// What an edit takes from the keyboard: at most its limit (the field's
// size - 1 from a bound Edit), in a box that does not scroll no more than
// its width holds, and nothing code page 1252 cannot hold. The program's
// own texts are not limited, and a too long text can still be shortened.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <cstring>
#include <string>

#include "platform/qt/dialog_window.h"
#include "platform/qt/user_interface.h"
#include "platform/testing/scripted_user.h"
#include "tests/platform/dialog_test_templates.h"

using namespace platform::test;
using namespace dialog_test;

namespace {

struct TypingCase {
  const char* name;
  int id;
  const char* typed;  // UTF-8
  const char* shown;  // code page 1252
};

class EditTyping : public ::testing::TestWithParam<TypingCase> {
 protected:
  void SetUp() override { RegisterTestTemplates(); }
};

TEST_P(EditTyping, TakesWhatFits) {
  const TypingCase& c = GetParam();
  FormRecord record{};
  ScriptedUser user;
  std::string shown;
  user.InDialog(FormId, {Type(c.id, c.typed), Look([&](const DialogView& v) { shown = v.Text(c.id); }), Press(2)});
  FormDialog dialog(nullptr, &record);
  platform::CurrentUserInterface().RunDialog(dialog);
  EXPECT_EQ(shown, c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, EditTyping,
    ::testing::Values(
        // 202 scrolls; its field of 21 bytes limits it to 20 characters.
        TypingCase{"LimitOfTheField", 202, "abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrst"},
        // 209 is bound to nothing (no limit) and does not scroll: it takes
        // what its width shows, five digits or three W.
        TypingCase{"WidthOfABoxThatDoesNotScroll", 209, "123456", "12345"},
        TypingCase{"WideLettersFitFewer", 209, "WWWWW", "WWW"},
        TypingCase{"AccentsAndTheEuroSign", 202, "é€ß", "\xE9\x80\xDF"},
        TypingCase{"CharactersOutsideCodePage1252", 202, "aΩb☃c😀d", "abcd"}),
    [](const auto& info) { return std::string(info.param.name); });

// A paste brings the part of its text that fits after what the edit holds.
struct PasteCase {
  const char* name;
  int id;
  const char* typed;   // typed first (UTF-8)
  const char* pasted;  // then pasted at the end (UTF-8)
  const char* shown;   // code page 1252
};

class EditPaste : public ::testing::TestWithParam<PasteCase> {
 protected:
  void SetUp() override { RegisterTestTemplates(); }
};

TEST_P(EditPaste, TakesThePartThatFits) {
  const PasteCase& c = GetParam();
  FormRecord record{};
  ScriptedUser user;
  std::string shown;
  user.InDialog(FormId, {Type(c.id, c.typed), PasteText(c.id, c.pasted),
                         Look([&](const DialogView& v) { shown = v.Text(c.id); }), Press(IDOK)});
  FormDialog dialog(nullptr, &record);
  platform::CurrentUserInterface().RunDialog(dialog);
  EXPECT_EQ(shown, c.shown);
  if (c.id == 202) {
    EXPECT_EQ(std::string(record.Name), c.shown);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Edits, EditPaste,
    ::testing::Values(PasteCase{"LongerThanTheLimit", 202, "", "abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrst"},
                      PasteCase{"AfterTypedText", 202, "Ann ", "abcdefghijklmnopqrstuvwxyz", "Ann abcdefghijklmnop"},
                      PasteCase{"ThatFits", 202, "Ann", " Lee", "Ann Lee"},
                      PasteCase{"IntoAFullField", 202, "abcdefghijklmnopqrst", "xyz", "abcdefghijklmnopqrst"},
                      PasteCase{"WiderThanABoxThatDoesNotScroll", 209, "1", "234567", "12345"},
                      PasteCase{"CharactersOutsideCodePage1252", 202, "", "aΩb☃c😀d", "abcd"},
                      PasteCase{"AccentsCountOnceEach", 202, "", "éééééééééééééééééééééé",
                                "\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EditLimits, TheProgramsTextIsNotLimitedAndCanBeShortened) {
  RegisterTestTemplates();
  FormRecord record{};
  ScriptedUser user;
  user.InDialog(FormId, {PutText(209, "123456789"), Type(209, "0"),
                         Look([](const DialogView& v) { EXPECT_EQ(v.Text(209), "123456789"); }), PressKey(8),
                         PressKey(8), Look([](const DialogView& v) { EXPECT_EQ(v.Text(209), "1234567"); }),
                         ClearText(209), Type(209, "987654"),
                         Look([](const DialogView& v) { EXPECT_EQ(v.Text(209), "98765"); }), Press(2)});
  FormDialog dialog(nullptr, &record);
  platform::CurrentUserInterface().RunDialog(dialog);
}

// A text longer than its box shows from its start: the program's text, and
// the text of the edit focused (and selected) when the dialog opens.
TEST(EditLimits, ALongTextShowsFromItsStart) {
  RegisterTestTemplates();
  FormRecord record{};
  std::strcpy(record.Name, "WWWWWWWWWWWWWWWWWWWW");
  ScriptedUser user;
  auto fromTheStart = [](const DialogView& v, int id) {
    auto* edit = qobject_cast<QLineEdit*>(platform::FindDialogControl(v.hwnd, id)->widget.data());
    ASSERT_NE(edit, nullptr);
    edit->grab();  // laid out and painted as it shows
    EXPECT_EQ(edit->cursorPosition(), 0) << id;
    EXPECT_LT(edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(), 6) << id;
  };
  user.InDialog(FormId, {PutText(203, "123456789012"), PutText(209, "WWWWWWWWW"), Look([&](const DialogView& v) {
                           for (int id : {202, 203, 209}) fromTheStart(v, id);
                           auto* name = qobject_cast<QLineEdit*>(platform::FindDialogControl(v.hwnd, 202)->widget.data());
                           EXPECT_EQ(name->selectedText(), "WWWWWWWWWWWWWWWWWWWW");
                         }),
                         Press(2)});
  FormDialog dialog(nullptr, &record);
  platform::CurrentUserInterface().RunDialog(dialog);
}

TEST(EditLimits, LimitEditTextSetsANewLimit) {
  RegisterTestTemplates();
  FormRecord record{};
  struct Short : FormDialog {
    explicit Short(FormRecord* r) : FormDialog(nullptr, r) {}
    void SetupWindow() override {
      FormDialog::SetupWindow();
      LimitEditText(GetDlgItem(HWindow, 202), 3);
    }
  } dialog(&record);
  ScriptedUser user;
  user.InDialog(FormId, {Type(202, "abcdef"), Press(1)});
  platform::CurrentUserInterface().RunDialog(dialog);
  EXPECT_STREQ(record.Name, "abc");
}

TEST(EditLimits, TypingIntoADisabledEditDoesNothing) {
  RegisterTestTemplates();
  FormRecord record{};
  struct Locked : FormDialog {
    explicit Locked(FormRecord* r) : FormDialog(nullptr, r) {}
    void SetupWindow() override {
      FormDialog::SetupWindow();
      EnableWindow(GetDlgItem(HWindow, 203), FALSE);
    }
  } dialog(&record);
  ScriptedUser user;
  user.InDialog(FormId, {Type(203, "9"), Type(202, "x"), Press(1)});
  platform::CurrentUserInterface().RunDialog(dialog);
  EXPECT_STREQ(record.Code, "");
  EXPECT_STREQ(record.Name, "x");
}

}  // namespace
