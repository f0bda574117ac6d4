// File names as a Linux user has them, through the commands: tables of
// directory trees (capitals beyond ASCII as the file dialog lowers them,
// case variants side by side, names that are not UTF-8) and, for Open with
// Save, New Account and Start New Year, which files each command reads and
// which it writes. Every file not named as written must stay byte for byte
// as it was, and no file may appear that is not named.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/qf_app.h"
#include "data/check_list.h"
#include "data/open_account_state.h"
#include "platform/host_path.h"
#include "tests/search/account_fixture.h"
#include "tests/support/account_files.h"
#include "tests/support/kept_folders.h"

namespace {

using namespace platform::test;
using fixture::Entry;
namespace fs = std::filesystem;

using Files = std::map<std::string, std::string>;  // path below the test's folder -> bytes

// Names with capitals beyond ASCII, in UTF-8 as a Debian desktop writes them.
const std::string Ete = "\xC3\x89t\xC3\xA9";                  // Été
const std::string Uebersicht = "\xC3\x9C" "bersicht";         // Übersicht
const std::string Aerzte = "\xC3\x84RZTE";                    // ÄRZTE
const std::string aerzte = "\xC3\xA4rzte";                    // ärzte
const std::string Latin1Aerzte = "\xC4RZTE";                  // ÄRZTE in Latin-1: not UTF-8

std::string Account(const std::string& name, const std::string& balance = "25000") {
  return name + "\r\n1 Main St\r\nSpringfield IL 62701\r\n" + balance + "\r\n";
}
std::string Month(const std::string& payee) { return fixture::MonthBytes({{"101", "1/2/26", payee, "10.00", "", false}}); }

// Every file below dir (work files of the file layer, and the balance
// record and open mark, which have tests of their own, left out).
Files Snapshot(const std::string& dir) {
  Files files;
  for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator(); ++it) {
    const std::string name = it->path().filename().string();
    if (!it->is_regular_file() || qftest::IsWorkFileName(name) || qftest::IsSyncSideFileName(name)) continue;
    files[fs::relative(it->path(), dir).string()] = ReadFileBytes(it->path().string());
  }
  return files;
}

void Plant(const TempDir& dir, const Files& files) {
  for (const auto& [path, bytes] : files) {
    fs::create_directories(fs::path(dir.File(path)).parent_path());
    WriteFileBytes(dir.File(path), bytes);
  }
}

// The tree after a command must be the tree before with exactly these files
// written (new or replaced).
void ExpectWritten(const Files& before, const Files& after, const Files& written, const std::string& label) {
  Files expected = before;
  for (const auto& [path, bytes] : written) expected[path] = bytes;
  EXPECT_EQ(after, expected) << label << ":" << qftest::Differences(expected, after);
}

class NamesThroughCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    app = std::make_unique<QFApp>();
    ASSERT_TRUE(app->Initialize());
  }
  TempDir dir;
  ScriptedUser user;
  std::unique_ptr<QFApp> app;
};

// Open reads an account file and its month; Save then writes those two
// files back, under the names they have on disk.
struct OpenCase {
  const char* name;
  Files tree;
  std::string chosen;                 // as picked in the file dialog
  std::vector<std::string> openBoxes; // "text|caption" of every box of the Open
  std::string nameRead, payeeRead;    // what was read ("" when Open failed)
  Files written;                      // by Save (the payee "Saved", the balance 25100)
};

std::vector<OpenCase> OpenCases() {
  const std::vector<std::string> accountFails = {"Open File Error!|Error", "Account file open error!|Error"};
  return {
      {"CapitalsBeyondAsciiInFolderAndName",
       {{Ete + "/" + Aerzte + ".QFN", Account("Arzt")}, {Ete + "/" + Aerzte + "1.DAT", Month("January")}},
       Ete + "/" + Aerzte + ".QFN", {}, "Arzt", "January",
       {{Ete + "/" + Aerzte + ".QFN", Account("Arzt", "25100")}, {Ete + "/" + Aerzte + "1.DAT", Month("Saved")}}},
      {"CapitalUmlautFolder",
       {{Uebersicht + "/HOME.QFN", Account("Home")}, {Uebersicht + "/home1.dat", Month("January")}},
       Uebersicht + "/HOME.QFN", {}, "Home", "January",
       {{Uebersicht + "/HOME.QFN", Account("Home", "25100")}, {Uebersicht + "/home1.dat", Month("Saved")}}},
      // Lower case would find the other folder: the dialog gives the picked
      // spelling, and Books/HOME.QFN alone is read and written.
      {"FolderVariantsTheExactSpellingWins",
       {{"Books/HOME.QFN", Account("Upper")}, {"Books/HOME1.DAT", Month("Upper")},
        {"books/home.qfn", Account("Lower")}, {"books/home1.dat", Month("Lower")}},
       "Books/HOME.QFN", {}, "Upper", "Upper",
       {{"Books/HOME.QFN", Account("Upper", "25100")}, {"Books/HOME1.DAT", Month("Saved")}}},
      {"NameVariantsTheExactSpellingWins",
       {{"HOME.QFN", Account("Upper")}, {"home.qfn", Account("Lower")}, {"HOME1.DAT", Month("Upper")}},
       "HOME.QFN", {}, "Upper", "Upper",
       {{"HOME.QFN", Account("Upper", "25100")}, {"HOME1.DAT", Month("Saved")}}},
      // HOME.QFN has a twin, and its January is there only as home1.dat:
      // whose it is cannot be told, so the open is refused.
      {"NameVariantsNoneExactFailTheOpen",
       {{"HOME.QFN", Account("Upper")}, {"Home.qfn", Account("Mixed")}, {"home1.dat", Month("January")}},
       "HOME.QFN",
       {"HOME.QFN, Home.qfn are accounts whose names differ only in case, and the month file HOME1.DAT is there "
        "only as home1.dat, so it cannot be told whose it is. Rename the files so that each account's month files "
        "are spelled as its account file is.|Error"},
       "", "", {}},
      // Lower case would match both folders and neither exactly: the picked
      // spelling is kept.
      {"FolderVariantsNoneExactFailTheOpen",
       {{"Books/home.qfn", Account("Upper")}, {"Books/home1.dat", Month("Upper")},
        {"BOOKS/home.qfn", Account("Lower")}, {"BOOKS/home1.dat", Month("Lower")}},
       "Books/home.qfn", {}, "Upper", "Upper",
       {{"Books/home.qfn", Account("Upper", "25100")}, {"Books/home1.dat", Month("Saved")}}},
      // The month opened is home1.dat: the exact spelling, not HOME1.DAT.
      {"MonthVariantsTheExactSpellingWins",
       {{"home.qfn", Account("Home")}, {"HOME1.DAT", Month("Upper")}, {"home1.dat", Month("Lower")}},
       "home.qfn", {}, "Home", "Lower",
       {{"home.qfn", Account("Home", "25100")}, {"home1.dat", Month("Saved")}}},
      // Names that are not UTF-8 are compared byte for byte: never a variant.
      {"NamesNotUtf8AreNoVariants",
       {{aerzte + ".qfn", Account("Utf8")}, {aerzte + "1.dat", Month("Utf8")},
        {Latin1Aerzte + ".QFN", Account("Latin1")}, {Latin1Aerzte + "1.DAT", Month("Latin1")}},
       Aerzte + ".QFN", {}, "Utf8", "Utf8",
       {{aerzte + ".qfn", Account("Utf8", "25100")}, {aerzte + "1.dat", Month("Saved")}}},
      {"ANameNotUtf8BesideTheAccountChangesNothing",
       {{"home.qfn", Account("Home")}, {"home1.dat", Month("January")}, {"HOME\xFF.QFN", Account("Other")}},
       "home.qfn", {}, "Home", "January",
       {{"home.qfn", Account("Home", "25100")}, {"home1.dat", Month("Saved")}}},
  };
}

TEST_F(NamesThroughCommands, OpenReadsAndSaveWritesTheFilesTheRuleFinds) {
  for (const OpenCase& c : OpenCases()) {
    SCOPED_TRACE(c.name);
    TempDir tree;
    Plant(tree, c.tree);
    const Files before = Snapshot(tree.Path());
    user.ClearShown();
    user.ChooseFile(tree.File(c.chosen));
    for (const std::string& box : c.openBoxes)
      user.ExpectBox(box.substr(0, box.find('|')), box.substr(box.find('|') + 1), IDOK);
    if (!c.nameRead.empty()) user.InDialog(120, {Press(IDOK)});
    testing::internal::CaptureStderr();
    ASSERT_TRUE(ChooseMenu(105));
    const std::string reason = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(user.Done());
    EXPECT_EQ(user.Boxes(), c.openBoxes);
    if (c.nameRead.empty()) {
      EXPECT_FALSE(AccountOpen);
      EXPECT_NE(reason.find("ambiguous"), std::string::npos) << reason;  // the names found, on standard error
      EXPECT_EQ(Snapshot(tree.Path()), before);
      continue;
    }
    ASSERT_TRUE(AccountOpen);
    EXPECT_STREQ(NameLine, c.nameRead.c_str());
    ASSERT_NE(CheckHead, nullptr);
    EXPECT_STREQ(CheckHead->Payee, c.payeeRead.c_str());
    std::strcpy(CheckHead->Payee, "Saved");
    Balance += 100;
    MonthSaved = false;
    user.ExpectBox("File Saved", "Message", IDOK);
    ASSERT_TRUE(ChooseMenu(106));
    EXPECT_TRUE(user.Done());
    ExpectWritten(before, Snapshot(tree.Path()), c.written, "Save");
    ASSERT_TRUE(ChooseMenu(107));  // saved: no question
  }
}

// A second spelling appears while the account is open: Save cannot tell
// which file is meant, says so, and writes neither.
TEST_F(NamesThroughCommands, SaveFailsWhenAVariantAppearsBesideTheOpenFiles) {
  Plant(dir, {{Aerzte + ".QFN", Account("Arzt")}, {Aerzte + "1.DAT", Month("January")}});
  user.ChooseFile(dir.File(Aerzte + ".QFN")).InDialog(120, {Press(IDOK)});
  ASSERT_TRUE(ChooseMenu(105));
  ASSERT_TRUE(AccountOpen);
  WriteFileBytes(dir.File("\xC3\x84rzte1.dat"), Month("Other"));  // Ärzte1.dat
  const Files before = Snapshot(dir.Path());
  MonthSaved = false;
  user.ExpectBox("File save error!", "Error", IDOK);
  testing::internal::CaptureStderr();
  ASSERT_TRUE(ChooseMenu(106));
  const std::string reason = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(user.Done());
  EXPECT_EQ(Snapshot(dir.Path()), before);
  EXPECT_NE(reason.find("\xC3\x84rzte1.dat"), std::string::npos) << reason;
  MonthSaved = true;
}

// New Account writes its fourteen files by the name typed, in the current
// folder: an existing account of that name in any case is replaced (after
// the question), never doubled; several spellings and none exact fail.
struct NewAccountCase {
  const char* name;
  Files tree;
  std::string folder;                // the current folder below the test's
  std::string typed;                 // the file name field
  std::vector<std::string> boxes;    // "text|caption", each answered Yes/OK
  Files written;
};

std::vector<NewAccountCase> NewAccountCases() {
  const std::string created = "Jane Doe\r\n1 Main St\r\nSpringfield IL 62701\r\n250.00\r\n";
  const auto thirteen = [](const std::string& prefix, const std::string& base) {
    Files months;
    for (int m = 0; m <= 12; ++m) months[prefix + base + std::to_string(m) + ".DAT"] = "0\r\n";
    return months;
  };
  const auto with = [](Files files, const Files& more) {
    for (const auto& [path, bytes] : more) files[path] = bytes;
    return files;
  };
  const std::string ok = "New Account Files Created|Files Created";
  const std::string replace = "File already Exists!  Delete?|Warning";
  // Month files that exist in another case keep their names when replaced.
  Files oldMonths = thirteen(Ete + "/", aerzte);
  for (auto& [path, bytes] : oldMonths) bytes = Month("old");
  Files replacedMonths;
  for (const auto& [path, bytes] : oldMonths) replacedMonths[path] = "0\r\n";
  return {
      {"NewInAFolderWithCapitalsBeyondAscii", {}, Ete, Aerzte, {ok},
       with(thirteen(Ete + "/", Aerzte), {{Ete + "/" + Aerzte + ".qfn", created}})},
      {"AnAccountInAnotherCaseIsReplaced",
       with(oldMonths, {{Ete + "/" + aerzte + ".qfn", Account("Old")}}), Ete, Aerzte, {replace, ok},
       with(replacedMonths, {{Ete + "/" + aerzte + ".qfn", created}})},
      {"SeveralSpellingsAndNoneExactFail",
       {{"Home.qfn", Account("Mixed")}, {"HOME.QFN", Account("Upper")}}, "", "home",
       {"home.qfn matches several files whose names differ only in case (HOME.QFN, Home.qfn). Type the name "
        "exactly as one of them is spelled.|Error",
        "File Open Error|Message"},
       {}},
  };
}

TEST_F(NamesThroughCommands, NewAccountWritesTheNamesTheRuleFinds) {
  for (const NewAccountCase& c : NewAccountCases()) {
    SCOPED_TRACE(c.name);
    TempDir tree;
    Plant(tree, c.tree);
    fs::create_directories(tree.File(c.folder));
    fs::current_path(tree.File(c.folder));
    const Files before = Snapshot(tree.Path());
    user.ClearShown();
    std::vector<DialogStep> steps;
    const std::pair<int, std::string> fields[] = {{101, "Jane Doe"}, {104, "1 Main St"}, {107, "Springfield"},
                                                  {109, "IL"},       {111, "62701"},     {113, "250"},
                                                  {115, c.typed}};
    for (const auto& [id, text] : fields) {
      steps.push_back(ClearText(id));
      steps.push_back(Type(id, text));
    }
    steps.push_back(Press(117));
    const bool fails = c.written.empty();
    if (fails) steps.push_back(Press(2));
    user.InDialog(130, steps);
    for (const std::string& box : c.boxes)
      user.ExpectBox(box.substr(0, box.find('|')), box.substr(box.find('|') + 1),
                     box.rfind("File already", 0) == 0 ? IDYES : IDOK);
    ASSERT_TRUE(ChooseMenu(100));
    EXPECT_TRUE(user.Done());
    EXPECT_EQ(user.Boxes(), c.boxes);
    ExpectWritten(before, Snapshot(tree.Path()), c.written, "New Account");
    fs::current_path(dir.Path());
  }
}

// Start New Year reads every month of the account chosen and rewrites all
// thirteen under their own names; the carry file comes and goes, and the
// year closed is kept under the names it had.
TEST_F(NamesThroughCommands, StartNewYearRewritesTheAccountsOwnMonths) {
  const std::string folder = Ete + "/";
  Files tree = {{folder + Aerzte + ".QFN", Account("Arzt")}};
  Files written;
  for (int m = 0; m <= 12; ++m) {
    const std::string name = folder + (m % 2 ? Aerzte : aerzte) + std::to_string(m) + (m % 3 ? ".DAT" : ".dat");
    tree[name] = m == 5 ? fixture::MonthBytes({{"501", "5/1/26", "Open", "5.00", "", false},
                                              {"502", "5/2/26", "Cleared", "6.00", "", true}})
                        : "0\r\n";
    written[name] = m == 0 ? fixture::MonthBytes({{"501", "5/1/26", "Open", "5.00", "", false}}) : "0\r\n";
  }
  // The year kept as it was, under the names on disk.
  const std::string kept = folder + Aerzte + " 2026/";
  for (const auto& [name, bytes] : tree) written[kept + name.substr(folder.size())] = bytes;
  tree["TEMPQFN.DAT"] = "";  // never used: the carry file goes beside the account
  tree[Latin1Aerzte + "5.DAT"] = Month("Latin-1");
  Plant(dir, tree);
  const Files before = Snapshot(dir.Path());
  user.ExpectBox("Are you sure you want to start a new year?", "Verify", IDYES)
      .ExpectBox("Did you backup your data files?", "Verify", IDYES)
      .ExpectBox("This function will delete your Quillfen data!", "Verify", IDOK)
      .ChooseFile(dir.File(folder + Aerzte + ".QFN"))
      .ExpectBox(qftest::NewYearCreated(platform::AnsiFromHostPath(dir.File(kept.substr(0, kept.size() - 1)))),
                 "Quillfen", IDOK);
  ASSERT_TRUE(ChooseMenu(160));
  EXPECT_TRUE(user.Done());
  ExpectWritten(before, Snapshot(dir.Path()), written, "Start New Year");
}

// Two spellings of one month and neither exact: whose month it is cannot
// be told, so the command is refused, saying so, and no month is touched.
TEST_F(NamesThroughCommands, StartNewYearWithAnAmbiguousMonthChangesNothing) {
  Files tree = {{"home.qfn", Account("Home")}};
  for (int m = 0; m <= 12; ++m) tree["home" + std::to_string(m) + ".dat"] = Month("month " + std::to_string(m));
  tree.erase("home4.dat");
  tree["HOME4.DAT"] = Month("upper");
  tree["Home4.Dat"] = Month("mixed");
  Plant(dir, tree);
  const Files before = Snapshot(dir.Path());
  std::string shown = dir.File("home.qfn");  // as the file dialog gives it, in lower case
  for (char& c : shown) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  user.ExpectBox("Are you sure you want to start a new year?", "Verify", IDYES)
      .ExpectBox("Did you backup your data files?", "Verify", IDYES)
      .ExpectBox("This function will delete your Quillfen data!", "Verify", IDOK)
      .ChooseFile(dir.File("home.qfn"))
      .ExpectBox("The month file home4.DAT of " + shown +
                     " matches several files whose names differ only in case (HOME4.DAT, Home4.Dat). Rename them so "
                     "that one is spelled as the account file is.",
                 "Error", IDOK);
  ASSERT_TRUE(ChooseMenu(160));
  EXPECT_TRUE(user.Done());
  EXPECT_EQ(Snapshot(dir.Path()), before) << qftest::Differences(before, Snapshot(dir.Path()));
}

}  // namespace
