// New Month: choosing and loading a month, the save question before it, and
// a month file that cannot be opened.
#include <cstring>
#include <filesystem>

#include "periods/new_month.h"
#include "platform/file_calls.h"
#include "tests/app/app_session.h"
#include "tests/support/account_files.h"

namespace qftest {
namespace {

// Gives the last n characters, or all of the path when it is shorter. The length test comes first
// because the sizes are unsigned: p.size() - n would wrap round and substr would throw.
std::string Tail(const char* path, std::size_t n) {
  std::string p = path;
  return p.size() < n ? p : p.substr(p.size() - n);
}

TEST(NewMonth, FirstTimeJanuaryThenTheMonthChosenLast) {
  Session s;
  // One entry, against the six of January, so a CheckCount of 1 shows that this month was loaded.
  WriteFileBytes(s.File("home3.dat"), MonthBytes({{"0301", "3/1", "X", "1.00", "", false}}));
  s.user.ChooseFile(s.File("home.qfn"))
      .InDialog(120, {Look([](const DialogView& v) {
                        EXPECT_EQ(v.caption, "New Month");
                        EXPECT_TRUE(v.Checked(102));
                        // The button for months 1 to 12 is 101 plus the month: 104 gives
                        // MonthNumber 3 below, and 102 is January.
                        for (int id = 103; id <= 114; ++id) EXPECT_FALSE(v.Checked(id)) << id;
                      }),
                      Tick(104), Press(IDOK)})
      .InDialog(120, {Look([](const DialogView& v) {
                        EXPECT_TRUE(v.Checked(104));
                        EXPECT_FALSE(v.Checked(102));
                      }),
                      Press(IDCANCEL)});
  // Opening the account shows the first dialog and command 115 the second, which starts on the
  // month loaded by the first.
  ASSERT_TRUE(ChooseMenu(105));
  EXPECT_EQ(MonthNumber, 3);
  EXPECT_EQ(CheckCount, 1);
  ASSERT_TRUE(ChooseMenu(115));
  EXPECT_TRUE(s.user.Done());
  EXPECT_EQ(CheckCount, 1);  // the cancel kept the month
}

struct MonthCase {
  int month;
  const char* file;
};

class LoadsMonth : public ::testing::TestWithParam<MonthCase> {};

TEST_P(LoadsMonth, FromItsFileIntoTheRegister) {
  const MonthCase c = GetParam();
  Session s;
  // Two entries, with the file's name in one of them, so that the count differs from the month
  // that Open loaded.
  WriteFileBytes(s.File(c.file), MonthBytes({{"1", "d", "From " + std::string(c.file), "2.00", "", false},
                                             {"2", "d", "q", "3.00", "", false}}));
  s.Open();
  // Moves the register off its top line first; otherwise the scroll position of 0 expected below
  // would prove nothing.
  ScrollLineDown(s.Register(), 2);
  s.user.InDialog(120, {Tick(MonthButton(c.month)), Press(IDOK)});
  PressCtrl('M');
  EXPECT_EQ(MonthNumber, c.month);
  // The folder differs from run to run, so the end of the path is compared. For month 2 the last
  // nine characters must be "home2.dat"; a path ending in home12.dat would give "ome12.dat" and
  // fail.
  EXPECT_EQ(Tail(MonthPath, std::strlen(c.file)), c.file);
  EXPECT_EQ(WindowTitle(s.Register()), MonthPath);
  EXPECT_EQ(CheckCount, 2);
  EXPECT_EQ(ScrollPos(s.Register()), 0);
  EXPECT_EQ(ScrollRange(s.Register()), 2);
  EXPECT_EQ(Session::Texts(s.Register())[0].text, "1");
  EXPECT_EQ(ChosenMonth(), c.month);
}

// Month 0, a month with two digits in its file name, and one whose digit also ends the name of
// month 12.
INSTANTIATE_TEST_SUITE_P(Months, LoadsMonth,
                         ::testing::Values(MonthCase{0, "home0.dat"}, MonthCase{12, "home12.dat"},
                                           MonthCase{2, "home2.dat"}));

TEST(NewMonth, TheEnterKeyInTheRegisterIsCtrlM) {
  Session s;
  s.Open();
  s.user.InDialog(120, {Press(IDCANCEL)});
  PressEnterKey();
  // The dialog queued above has been used up, which is the proof that Enter started the command.
  EXPECT_TRUE(s.user.Done());
}

TEST(NewMonth, EmptyMonthGivesAnEmptyRegister) {
  Session s;
  WriteFileBytes(s.File("home5.dat"), "0\r\n");
  s.Open();
  s.user.InDialog(120, {Tick(106), Press(IDOK)});
  ASSERT_TRUE(ChooseMenu(115));
  EXPECT_EQ(CheckCount, 0);
  EXPECT_EQ(ScrollRange(s.Register()), 0);
  EXPECT_TRUE(Session::Texts(s.Register()).empty());
}

TEST(NewMonth, NoThenCancelKeepsTheChangesButNoLongerAsks) {
  Session s;
  s.Open();
  // Changes the entry in memory and clears MonthSaved by hand, as an edit would leave them. The
  // question depends on the flag, so both are set.
  CheckHead->Cancelled = true;
  MonthSaved = false;
  std::string before = s.Bytes("home1.dat");
  s.user.ExpectBox("Save changes to current file?", "Save", IDNO).InDialog(120, {Press(IDCANCEL)});
  ASSERT_TRUE(ChooseMenu(115));
  // Items 0 and 1 were shown while the account was opened; item 2 is the save question.
  EXPECT_EQ(s.user.Shown[2].style, MB_YESNO | MB_ICONQUESTION);
  // Answering No sets the flag although the changed entry stays in memory and the file lacks it.
  // That is why command 107 below closes the register without asking.
  EXPECT_TRUE(MonthSaved);
  EXPECT_TRUE(CheckHead->Cancelled);
  EXPECT_EQ(s.Bytes("home1.dat"), before);
  ASSERT_TRUE(ChooseMenu(107));  // no question
  EXPECT_FALSE(RegisterExists);
  EXPECT_TRUE(s.user.Done());
}

TEST(NewMonth, YesSavesThenCancelLeavesTheSavedMonthOpen) {
  Session s;
  s.Open();
  CheckHead->Cancelled = true;
  MonthSaved = false;
  s.user.ExpectBox("Save changes to current file?", "Save", IDYES).InDialog(120, {Press(IDCANCEL)});
  ASSERT_TRUE(ChooseMenu(115));
  // CheckHead is the first entry, so the file must equal January with just that entry's flag set.
  std::vector<Entry> saved = January();
  saved[0].cancelled = true;
  EXPECT_EQ(s.Bytes("home1.dat"), MonthBytes(saved));
  EXPECT_EQ(CheckCount, 6);
  EXPECT_TRUE(MonthSaved);
}

TEST(NewMonth, FailedSaveEndsTheCommand) {
  Session s;
  s.Open();
  MonthSaved = false;
  // Points the open month into a folder that does not exist, so the save fails. No month dialog is
  // queued, since the command must stop at the error, with the entries still loaded and still
  // marked unsaved.
  std::strcpy(MonthPath, "/nonexistent-dir/home1.dat");
  s.user.ExpectBox("Save changes to current file?", "Save", IDYES).ExpectBox("File save error!", "Error", IDOK);
  ASSERT_TRUE(ChooseMenu(115));
  EXPECT_TRUE(s.user.Done());
  EXPECT_FALSE(MonthSaved);
  EXPECT_EQ(CheckCount, 6);
}

TEST(NewMonth, MissingFileKeepsTheDialogOpenAndAnotherMonthLoads) {
  Session s;
  s.Open();
  // The Look step runs after the failed load, while the dialog is still up: the old list is
  // already gone by then. The error box is queued after the dialog because the queue follows the
  // order in which windows open.
  s.user.InDialog(120, {Tick(MonthButton(7)), Press(IDOK),
                        Look([](const DialogView&) {
                          EXPECT_EQ(CheckCount, 0);
                          EXPECT_EQ(CheckHead, nullptr);
                        }),
                        Tick(MonthButton(1)), Press(IDOK)})
      .ExpectBox("File open error!", "Error", IDOK);
  ASSERT_TRUE(ChooseMenu(115));
  EXPECT_TRUE(s.user.Done());
  EXPECT_EQ(MonthNumber, 1);
  EXPECT_EQ(CheckCount, 6);
  EXPECT_EQ(WindowTitle(s.Register()), MonthPath);
}

// A month that failed to load is never the open month: a Save would write
// it empty over its file. The month open before it comes back.
TEST(NewMonth, MissingFileThenCancelKeepsThePreviousMonth) {
  Session s;
  s.Open();
  // A copy, because MonthPath is a buffer that is overwritten in place.
  const std::string before = MonthPath;
  const int entries = CheckCount;
  // Without entries beforehand, the count compared below could not tell a restored month from an
  // emptied one.
  ASSERT_GT(entries, 0);
  s.user.InDialog(120, {Tick(MonthButton(7)), Press(IDOK), Press(IDCANCEL)})
      .ExpectBox("File open error!", "Error", IDOK);
  ASSERT_TRUE(ChooseMenu(115));
  EXPECT_EQ(MonthPath, before);
  EXPECT_EQ(CheckCount, entries);
  EXPECT_EQ(WindowTitle(s.Register()), MonthPath);
  EXPECT_EQ(ScrollRange(s.Register()), entries);
  EXPECT_FALSE(std::filesystem::exists(s.File("home7.dat")));
}

// A read that fails part way through a month is a month that did not load:
// the part read is never the open month.
TEST(NewMonth, AReadErrorPartWayThenCancelKeepsThePreviousMonth) {
  Session s;
  s.Open();
  std::string longMonth = "2000\r\n";
  // Each entry is six lines and 41 bytes, so the file has 6 + 2000 * 41 = 82006 bytes, more than
  // the 65536 checked below.
  for (int i = 0; i < 2000; ++i) longMonth += std::to_string(1000 + i) + "\r\n7/1/26\r\nPayee\r\n1.00\r\nmemo text\r\n0\r\n";
  ASSERT_GT(longMonth.size(), 65536u) << "the month must take more than one read";
  WriteFileBytes(s.File("home7.dat"), longMonth);
  const std::string before = MonthPath;
  const int entries = CheckCount;
  s.user.InDialog(120, {Tick(MonthButton(7)), Press(IDOK), Press(IDCANCEL)})
      .ExpectBox("File open error!", "Error", IDOK);
  platform::fault::Reset();
  // Armed after the account is open, so the reads of opening are not counted. The first read
  // delivers part of the month and the second fails.
  platform::fault::FailNth(platform::calls::Kind::Read, 2, EIO);
  ASSERT_TRUE(ChooseMenu(115));
  platform::fault::Reset();
  EXPECT_TRUE(s.user.Done());
  EXPECT_EQ(MonthPath, before);
  EXPECT_EQ(CheckCount, entries);
  EXPECT_EQ(WindowTitle(s.Register()), MonthPath);
  EXPECT_EQ(s.Bytes("home7.dat"), longMonth);
}

// A file whose count line is not a number is no month: it is refused with
// its line, never opened as an empty month that a Save would write over
// it, whether it stands in the folder or a link reaches it.
TEST(NewMonth, AFileThatIsNotAMonthIsRefusedAndNeverWritten) {
  struct Case {
    const char* what;
    std::string bytes;
    bool linked;  // home7.dat a link to a file outside the folder
    const char* count;
  };
  // The last case begins with a valid digit: a parser that stops at the first other character
  // would accept it as 2 entries.
  const Case cases[] = {
      {"a letter", "Dear Ann,\r\nthe keys are under the mat.\r\n", false, "Dear Ann,"},
      {"a letter reached by a link", "Dear Ann,\r\n", true, "Dear Ann,"},
      {"a negative count", "-1\r\n", false, "-1"},
      {"an empty file", "", false, ""},
      {"a count with a word after it", "2 entries\r\n" + std::string(12, 'x'), false, "2 entries"},
  };
  for (const Case& c : cases) {
    Session s;
    TempDir outside;
    s.Open();
    // For the linked case the bytes go to the outside file and home7.dat merely points there;
    // otherwise home7.dat holds them itself.
    const std::string target = c.linked ? outside.File("letter.txt") : s.File("home7.dat");
    WriteFileBytes(target, c.bytes);
    if (c.linked) std::filesystem::create_symlink(target, s.File("home7.dat"));
    const std::string before = MonthPath;
    const int entries = CheckCount;
    s.user.InDialog(120, {Tick(MonthButton(7)), Press(IDOK), Press(IDCANCEL)})
        .ExpectBox(AsChosen(s.File("home7.dat")) + ", line 1: the count \"" + c.count +
                       "\" is not a number of entries, so the file is not a month. It is not opened, and nothing is "
                       "written to it.",
                   "Error", IDOK);
    ASSERT_TRUE(ChooseMenu(115)) << c.what;
    EXPECT_TRUE(s.user.Done()) << c.what;
    EXPECT_EQ(MonthPath, before) << c.what;
    EXPECT_EQ(CheckCount, entries) << c.what;
    EXPECT_EQ(ReadFileBytes(target), c.bytes) << c.what;
    // A link must still be a link: a save that replaced it with a plain file would leave the
    // outside file's bytes intact and pass the check above.
    EXPECT_EQ(std::filesystem::is_symlink(s.File("home7.dat")), c.linked) << c.what;
  }
}

TEST(NewMonth, MissingFileAtOpenThenCancelOpensNothing) {
  Session s;
  s.user.ChooseFile(s.File("home.qfn"))
      .InDialog(120, {Tick(MonthButton(4)), Press(IDOK), Press(IDCANCEL)})
      .ExpectBox("File open error!", "Error", IDOK);
  ASSERT_TRUE(ChooseMenu(105));
  EXPECT_FALSE(AccountOpen);
  // Balance holds the account's amount in hundredths even though no account is open, so
  // AccountOpen is what tells whether there is one.
  EXPECT_EQ(Balance, 25000);
  EXPECT_TRUE(s.Grayed(106));
  EXPECT_EQ(WindowTitle(s.Register()), "No Account Open");
}

}  // namespace
}  // namespace qftest
