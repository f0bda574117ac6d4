// Open, Close, Exit and About, end to end through the menu and the keys.
#include <filesystem>

#include "tests/app/app_session.h"
#include "tests/support/account_files.h"

namespace qftest {
namespace {

// The names in dir, but the open mark, which is there only while the account is open.
std::vector<std::string> FilesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (!IsOpenMarkName(e.path().filename().string())) names.push_back(e.path().filename().string());
  // A directory iterator promises no order, so the names are sorted before two listings are
  // compared.
  std::sort(names.begin(), names.end());
  return names;
}

// Beyond the menu and the buttons, a closed account leaves no register at all: RegisterExists is
// false and the window pointer null, unlike the empty register the program starts with.
void ExpectClosedState(Session& s) {
  for (const MenuCase& c : AccountMenuTable()) EXPECT_EQ(s.Grayed(c.id), c.needsAccount) << c.id;
  for (int id = 100; id <= 104; ++id) EXPECT_FALSE(s.ButtonEnabled(id)) << id;
  EXPECT_EQ(Balance, 0);
  EXPECT_EQ(s.BalanceShownOnRibbon(), "Balance:  $0.00");
  EXPECT_FALSE(AccountOpen);
  EXPECT_FALSE(RegisterExists);
  EXPECT_EQ(s.frame->RegisterWindow, nullptr);
  EXPECT_EQ(CheckCount, 0);
  EXPECT_EQ(CheckHead, nullptr);
}

TEST(OpenAccount, OpensTheMonthAndSwitchesEverythingOn) {
  Session s;
  s.Open();
  EXPECT_TRUE(AccountOpen);
  EXPECT_EQ(CheckCount, 6);
  // Amounts are kept in cents: 25000 here is the $250.00 on the ribbon.
  EXPECT_EQ(Balance, 25000);
  EXPECT_STREQ(AccountBase, "home");
  EXPECT_EQ(WindowTitle(s.Register()), MonthPath);
  // MonthPath holds the full path, so only its last nine characters, the length of home1.dat, are
  // compared.
  EXPECT_EQ(std::string(MonthPath).substr(std::string(MonthPath).size() - 9), "home1.dat");
  // The table works both ways: its items that need no account are the grayed ones once an account
  // is open.
  for (const MenuCase& c : AccountMenuTable()) EXPECT_EQ(s.Grayed(c.id), !c.needsAccount) << c.id;
  for (int id = 100; id <= 104; ++id) EXPECT_TRUE(s.ButtonEnabled(id)) << id;
  EXPECT_EQ(s.BalanceShownOnRibbon(), "Balance:  $250.00");
}

TEST(OpenAccount, MissingAccountFileGivesTwoBoxesAndOpensNothing) {
  Session s;
  s.user.ChooseFile(s.File("nothere.qfn"))
      .ExpectBox("Open File Error!", "Error", IDOK)
      .ExpectBox("Account file open error!", "Error", IDOK);
  ASSERT_TRUE(ChooseMenu(105));
  EXPECT_TRUE(s.user.Done());
  EXPECT_FALSE(AccountOpen);
  // The base name is set although the file does not open, and it keeps nothere after the failure;
  // AccountOpen, not AccountBase, tells whether an account is open.
  EXPECT_STREQ(AccountBase, "nothere");
  EXPECT_FALSE(s.Grayed(105));
  EXPECT_EQ(WindowTitle(s.Register()), "No Account Open");
}

TEST(OpenAccount, CancelledFileDialogChangesNothing) {
  Session s;
  s.user.CancelFileDialog();
  ASSERT_TRUE(ChooseMenu(105));
  EXPECT_FALSE(AccountOpen);
  EXPECT_EQ(Balance, 0);
}

TEST(CloseAccount, WithoutChangesAsksNothingAndSwitchesBack) {
  Session s;
  s.Open();
  HWND old = s.Register();
  PressCtrl('C');
  EXPECT_TRUE(s.user.Shown.size() == 2u);  // only the file dialog and the month
  EXPECT_FALSE(IsWindow(old));
  ExpectClosedState(s);
}

TEST(CloseAccount, OpenAfterCloseMakesANewMaximisedRegister) {
  Session s;
  s.Open();
  ASSERT_TRUE(ChooseMenu(107));
  s.Open();
  ASSERT_NE(s.Register(), nullptr);
  EXPECT_TRUE(IsMaximized(s.Register()));
  EXPECT_EQ(WindowTitle(s.Register()), MonthPath);
  EXPECT_EQ(CheckCount, 6);
}

TEST(CloseAccount, ClosingTheRegisterItselfClosesTheAccount) {
  Session s;
  s.Open();
  // Ctrl+F4 closes the register window rather than choosing Close, and must end in the same state.
  PressKeyChord("Ctrl+F4");
  ExpectClosedState(s);
  PressCtrl('E');  // grayed again: no dialog
  PressCtrl('S');
  EXPECT_EQ(s.user.Shown.size(), 2u);
}

// Answers to "Save Changes before closing?" with an unsaved Cancelled mark.
struct SaveAnswer {
  int answer;
  bool closed;
  bool saved;
};

class CloseWithChanges : public ::testing::TestWithParam<SaveAnswer> {};

TEST_P(CloseWithChanges, AnswerDecides) {
  const SaveAnswer c = GetParam();
  Session s;
  s.Open();
  std::string before = s.Bytes("home1.dat");
  // The entry is changed directly in the list, so MonthSaved is cleared by hand to bring the
  // question up. The mark alters the bytes of the file, which is how a save is told from none.
  CheckHead->Cancelled = true;
  MonthSaved = false;
  s.user.ExpectBox("Save Changes before closing?", "Warning!", c.answer);
  ASSERT_TRUE(ChooseMenu(107));
  EXPECT_EQ(s.user.Shown.back().style, MB_YESNOCANCEL | MB_ICONQUESTION);
  EXPECT_EQ(RegisterExists, !c.closed);
  EXPECT_EQ(s.Bytes("home1.dat") != before, c.saved);
  if (c.closed) {
    ExpectClosedState(s);
  } else {
    EXPECT_TRUE(AccountOpen);
    // After Cancel the account stands as before, and Balance with it, since setting the mark
    // directly recalculates nothing.
    EXPECT_EQ(Balance, 25000);
    EXPECT_FALSE(s.Grayed(107));
    EXPECT_TRUE(s.ButtonEnabled(100));
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, CloseWithChanges,
                         ::testing::Values(SaveAnswer{IDYES, true, true}, SaveAnswer{IDNO, true, false},
                                           SaveAnswer{IDCANCEL, false, false}));

TEST(ExitProgram, NoToTheSaveQuestionWritesNoFile) {
  Session s;
  s.Open();
  // The listing finds files added or removed, the bytes below find changes within the two files.
  // The open mark has to be left out, as it is there now and gone after the exit.
  std::vector<std::string> before = FilesIn(s.dir->Path());
  std::string month = s.Bytes("home1.dat"), account = s.Bytes("home.qfn");
  CheckHead->Cancelled = true;
  MonthSaved = false;
  s.user.ExpectBox("Save Changes before closing?", "Warning!", IDNO);
  PressCtrl('X');
  EXPECT_FALSE(IsWindow(s.frameWnd));
  EXPECT_EQ(FilesIn(s.dir->Path()), before);
  EXPECT_EQ(s.Bytes("home1.dat"), month);
  EXPECT_EQ(s.Bytes("home.qfn"), account);
}

TEST(ExitProgram, CancelKeepsTheProgramRunning) {
  Session s;
  s.Open();
  // No entry is touched: the cleared flag alone brings the question, not a comparison with the
  // file.
  MonthSaved = false;
  s.user.ExpectBox("Save Changes before closing?", "Warning!", IDCANCEL);
  ASSERT_TRUE(ChooseMenu(125));
  EXPECT_TRUE(IsWindow(s.frameWnd));
  EXPECT_TRUE(AccountOpen);
}

class AboutEndsWith : public ::testing::TestWithParam<int> {};

TEST_P(AboutEndsWith, Key) {
  Session s;
  // 0 is Enter, 1 is Escape and anything else the close box, so the suite's values 0, 1 and 2 run
  // the three ways out.
  DialogStep end = GetParam() == 0 ? PressEnter() : GetParam() == 1 ? PressEscape() : CloseBox();
  s.user.InDialog(170, {end});
  ASSERT_TRUE(ChooseMenu(165));
  ASSERT_EQ(s.user.Shown.size(), 1u);
  EXPECT_EQ(s.user.Shown[0].caption, "About Quillfen");
  EXPECT_TRUE(s.user.Done());
}

INSTANTIATE_TEST_SUITE_P(EnterEscClose, AboutEndsWith, ::testing::Values(0, 1, 2));

}  // namespace
}  // namespace qftest
