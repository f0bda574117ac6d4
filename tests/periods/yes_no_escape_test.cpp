// Every Yes/No question of the program, met with Esc and the window's Close
// before the answer: the box has no Cancel, so it ignores both and waits;
// what happens then is what the answer alone does. New Month's save
// question is the one where answering No by Esc lost the month's entries.
#include <gtest/gtest.h>

#include "tests/app/app_session.h"
#include "tests/search/account_fixture.h"

namespace qftest {
namespace {

// The box of this text in what was shown.
const ShownItem* BoxOf(const ScriptedUser& user, const std::string& text) {
  for (const ShownItem& item : user.Shown)
    if (item.kind == ShownItem::MessageBox && item.text == text) return &item;
  return nullptr;
}

void ExpectIgnoredThenAnswered(const ScriptedUser& user, const std::string& text, int ignored, int answer) {
  const ShownItem* box = BoxOf(user, text);
  ASSERT_NE(box, nullptr) << text;
  EXPECT_EQ(box->style & 0x000F, static_cast<UINT>(MB_YESNO)) << text;
  EXPECT_EQ(box->ignored, ignored) << text;
  EXPECT_EQ(box->result, answer) << text;
}

TEST(YesNoEscape, NewMonthsSaveQuestionKeepsTheTypedEntry) {
  Session s;
  s.Open();
  s.user.InDialog(110, {Type(108, "0042"), Type(110, "1/31"), Type(106, "Typed before"), Type(112, "7"),
                        Press(IDOK)});
  PressCtrl('E');
  ASSERT_FALSE(MonthSaved);
  s.user.EscapeInBox().CloseTheBox().EscapeInBox().Answer(IDYES).InDialog(120, {Press(IDCANCEL)});
  PressCtrl('M');
  EXPECT_TRUE(s.user.Done());
  ExpectIgnoredThenAnswered(s.user, "Save changes to current file?", 3, IDYES);
  std::vector<Entry> saved = January();
  saved.push_back({"0042", "1/31", "Typed before", "7.00", "", false});
  EXPECT_EQ(s.Bytes("home1.dat"), MonthBytes(saved));
  EXPECT_EQ(CheckCount, 7);
}

TEST(YesNoEscape, NewMonthsSaveQuestionThenNoDiscardsOnlyByTheAnswer) {
  Session s;
  s.Open();
  const std::string before = s.Bytes("home1.dat");
  MonthSaved = false;
  s.user.EscapeInBox().Answer(IDNO).InDialog(120, {Press(IDCANCEL)});
  PressCtrl('M');
  EXPECT_TRUE(s.user.Done());
  ExpectIgnoredThenAnswered(s.user, "Save changes to current file?", 1, IDNO);
  EXPECT_EQ(s.Bytes("home1.dat"), before);
}

class YesNoEscapeFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    app = std::make_unique<QFApp>();
    ASSERT_TRUE(app->Initialize());
  }
  TempDir dir;
  ScriptedUser user;
  std::unique_ptr<QFApp> app;
};

// Start New Year asks two Yes/No questions; Esc in either changes nothing,
// and the No given after it stops the command with every file as it was.
TEST_F(YesNoEscapeFiles, StartNewYearsQuestionsWaitForTheirAnswer) {
  const std::string account = fixture::WriteAccount(dir, "home", "80000", fixture::ExampleYear());
  const std::vector<std::string> months = fixture::MonthFiles(dir, "home");
  user.EscapeInBox().CloseTheBox().Answer(IDNO);
  ASSERT_TRUE(ChooseMenu(160));
  ExpectIgnoredThenAnswered(user, "Are you sure you want to start a new year?", 2, IDNO);

  user.EscapeInBox().Answer(IDYES).EscapeInBox().Answer(IDNO).ExpectBox(
      "Please backup your data files before continuing.", "Verify", IDOK);
  user.ClearShown();
  ASSERT_TRUE(ChooseMenu(160));
  EXPECT_TRUE(user.Done());
  ExpectIgnoredThenAnswered(user, "Are you sure you want to start a new year?", 1, IDYES);
  ExpectIgnoredThenAnswered(user, "Did you backup your data files?", 1, IDNO);
  EXPECT_EQ(fixture::MonthFiles(dir, "home"), months);
}

TEST_F(YesNoEscapeFiles, NewAccountsReplaceQuestionWaitsForItsAnswer) {
  const std::string old = fixture::WriteAccount(dir, "HOME", "12345", fixture::ExampleYear());
  const std::string oldAccount = ReadFileBytes(old);
  const std::vector<std::string> oldMonths = fixture::MonthFiles(dir, "HOME");
  std::vector<DialogStep> steps;
  for (const auto& [id, text] : {std::pair<int, const char*>{101, "Jane Doe"}, {104, "1 Main St"}, {107, "Town"},
                                 {109, "IL"}, {111, "62701"}, {113, "250"}, {115, "HOME"}}) {
    steps.push_back(ClearText(id));
    steps.push_back(Type(id, text));
  }
  steps.push_back(Press(117));
  steps.push_back(Press(2));
  user.InDialog(130, steps).EscapeInBox().CloseTheBox().Answer(IDNO).ExpectBox("File Open Error", "Message", IDOK);
  ChooseMenu(100);
  EXPECT_TRUE(user.Done());
  ExpectIgnoredThenAnswered(user, "File already Exists!  Delete?", 2, IDNO);
  EXPECT_EQ(ReadFileBytes(old), oldAccount);
  EXPECT_EQ(fixture::MonthFiles(dir, "HOME"), oldMonths);
}

// The boxes that do have a Cancel keep Esc as Cancel: the register's close
// question stays open after Esc's Cancel, as its Cancel button does.
TEST(YesNoEscape, TheCloseQuestionKeepsEscAsCancel) {
  Session s;
  s.Open();
  MonthSaved = false;
  s.user.EscapeInBox();
  ASSERT_TRUE(ChooseMenu(107));
  EXPECT_TRUE(s.user.Done());
  const ShownItem* box = BoxOf(s.user, "Save Changes before closing?");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->result, IDCANCEL);
  EXPECT_TRUE(RegisterExists);
}

}  // namespace
}  // namespace qftest
