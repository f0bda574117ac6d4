// Two accounts, or two folders, whose names differ only in case, opened from
// the command line: the spelling given is the account opened and saved, and
// nothing of the other is read or written; a spelling that matches several
// and none exactly is refused with a clear message.
#include <cctype>
#include <filesystem>
#include <string>

#include "app/account_at_start.h"
#include "tests/app/app_session.h"
#include "tests/support/account_files.h"

namespace qftest {
namespace {

namespace fs = std::filesystem;

// The designed files; the balance record and the open mark have tests of their own.
std::map<std::string, std::string> Tree(const std::string& root) {
  std::map<std::string, std::string> tree;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file() && !IsWorkFileName(entry.path().filename().string()) &&
        !qftest::IsSyncSideFileName(entry.path().filename().string()))
      tree[fs::relative(entry.path(), root).string()] = ReadFileBytes(entry.path().string());
  return tree;
}

std::string Upper() { return "Upper\r\n1 Main St\r\nSpringfield IL 62701\r\n77700\r\n"; }

TEST(AccountNames, TheSpellingGivenIsTheAccountOpenedAndSavedAlone) {
  for (const std::string folder : {"", "Books/"}) {
    Session s;
    if (!folder.empty()) {
      // books/ holds the session's home.qfn; Books/ beside it holds HOME's.
      fs::create_directory(s.File("books"));
      fs::rename(s.File("home.qfn"), s.File("books/home.qfn"));
      fs::rename(s.File("home1.dat"), s.File("books/home1.dat"));
      fs::create_directory(s.File("Books"));
    }
    WriteFileBytes(s.File(folder + "HOME.QFN"), Upper());
    WriteFileBytes(s.File(folder + "HOME1.DAT"), MonthBytes({}));
    const auto before = Tree(s.dir->Path());
    s.user.InDialog(120, {Tick(MonthButton(1)), Press(IDOK)});
    OpenAccountAtStart(*s.frame, s.File(folder + "HOME.QFN").c_str());
    ASSERT_TRUE(AccountOpen) << folder;
    EXPECT_STREQ(NameLine, "Upper");
    EXPECT_EQ(CheckCount, 0) << "HOME's January, not home's";
    Balance += 100;
    MonthSaved = false;
    s.user.ExpectBox("File Saved", "Message", IDOK);
    ASSERT_TRUE(ChooseMenu(106));
    auto expected = before;
    expected[folder + "HOME.QFN"] = "Upper\r\n1 Main St\r\nSpringfield IL 62701\r\n77800\r\n";
    EXPECT_EQ(Tree(s.dir->Path()), expected) << folder << Differences(Tree(s.dir->Path()), expected);
  }
}

TEST(AccountNames, ASpellingThatMatchesSeveralAndNoneExactlyIsRefused) {
  struct Case {
    const char* typed;
    std::string says;
  } cases[] = {
      {"Home.qfn", " matches several files whose names differ only in case (HOME.QFN, home.qfn). Type the name "
                   "exactly as one of them is spelled."},
      {"BOOKS/home.qfn", " is spelled in several ways that differ only in case. Type its name exactly as one of them "
                         "is spelled."},
  };
  for (const Case& c : cases) {
    Session s;
    WriteFileBytes(s.File("HOME.QFN"), Upper());
    fs::create_directory(s.File("Books"));
    fs::create_directory(s.File("books"));
    WriteFileBytes(s.File("Books/home.qfn"), Upper());
    WriteFileBytes(s.File("books/home.qfn"), Upper());
    const auto before = Tree(s.dir->Path());
    s.user.AnswerEveryOtherBox(IDOK);
    OpenAccountAtStart(*s.frame, s.File(c.typed).c_str());
    EXPECT_FALSE(AccountOpen) << c.typed;
    ASSERT_EQ(s.user.Boxes().size(), 1u) << c.typed;
    EXPECT_NE(s.user.Boxes()[0].find(c.says + "|Error"), std::string::npos) << s.user.Boxes()[0];
    EXPECT_EQ(Tree(s.dir->Path()), before) << c.typed;
  }
}

}  // namespace
}  // namespace qftest
