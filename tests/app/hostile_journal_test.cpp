// A folder handed over with journals planted in it: starting the program
// there (which finishes the journals of the current folder) takes only the
// journals of account files that are there, refuses what names anything
// but such an account's own plain files, and changes no file, inside the
// folder or out of it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/qf_app.h"
#include "platform/journal.h"
#include "platform/testing/driver.h"
#include "platform/testing/scripted_user.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::test;

// Every file and link under root, with its bytes or where it points.
std::map<std::string, std::string> Tree(const std::string& root) {
  // The map is ordered and keyed by the path relative to root, so two trees compare with ==. The
  // iterator does not enter linked folders, which keeps the walk inside root.
  std::map<std::string, std::string> tree;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string name = fs::relative(entry.path(), root).string();
    // The link test comes first because is_regular_file follows a link: without it a link would be
    // recorded by its target's bytes, and a link replaced by a plain copy of its target would go
    // unnoticed.
    if (entry.is_symlink()) tree[name] = "-> " + fs::read_symlink(entry.path()).string();
    else tree[name] = entry.is_regular_file() ? ReadFileBytes(entry.path().string()) : "(folder)";
  }
  return tree;
}

platform::ContentSum Evil() {
  // The sum covers the same five bytes that the cases write into their staged files, so a journal
  // is not turned down merely because its sum does not match; what stops it has to be the names or
  // the links.
  platform::ContentSum sum;
  sum.Add("evil\n", 5);
  return sum;
}

// A journal beside books/ that replaces target with staged ("evil\n").
void PlantJournal(const TempDir& root, const std::string& journal, const std::string& staged, const std::string& target) {
  const platform::Journal j{"Save", {{staged, target, Evil()}}};
  WriteFileBytes(root.File("books/" + journal), platform::FormatJournal(j));
}

struct StartCase {
  const char* what;
  std::function<void(const TempDir&)> plant;  // in root, beside books/ and outside/
  // With an empty string the test demands that no box is shown, not that any text will do.
  std::string box;  // the part of the one box shown; "" for none
};

// The first three journals belong to HOME.QFN, which is there, so they are reported in a box. The
// last four do not belong to an account file that is there as a plain file, and are passed over
// without a word.
const StartCase kCases[] = {
    {"a journal that names a path out of the folder",
     [](const TempDir& root) {
       WriteFileBytes(root.File("books/.bashrc.qf-1-1"), "evil\n");
       PlantJournal(root, ".HOME.QFN.qf-journal", ".bashrc.qf-1-1", "../outside/.bashrc");
     },
     "was not carried out: it names a path (../outside/.bashrc), not a file of the account's folder. It was left "
     "as it is, and no file was changed."},
    {"a month that links out of the folder, the staged file beside the link's end",
     [](const TempDir& root) {
       fs::create_symlink("../outside/victim.txt", root.File("books/HOME1.DAT"));
       // Staged beside the link's end, not in books/: a recovery that followed HOME1.DAT would
       // find this file next to victim.txt and rename it over.
       WriteFileBytes(root.File("outside/.victim.txt.qf-1-1"), "evil\n");
       PlantJournal(root, ".HOME.QFN.qf-journal", ".victim.txt.qf-1-1", "HOME1.DAT");
     },
     "HOME1.DAT is a symbolic link, and recovery replaces only the account's own plain files. It was left as it "
     "is, and no file was changed."},
    {"a month that links to a note in the folder",
     [](const TempDir& root) {
       // This link stays inside the folder, so checking for paths that leave it would not be
       // enough; being a link is the reason given.
       fs::create_symlink("notes.txt", root.File("books/HOME1.DAT"));
       WriteFileBytes(root.File("books/.notes.txt.qf-1-1"), "evil\n");
       PlantJournal(root, ".HOME.QFN.qf-journal", ".notes.txt.qf-1-1", "HOME1.DAT");
     },
     "HOME1.DAT is a symbolic link"},
    {"a journal named after a note, as if it were an account",
     [](const TempDir& root) {
       WriteFileBytes(root.File("books/.notes.txt.qf-1-1"), "evil\n");
       PlantJournal(root, ".notes.txt.qf-journal", ".notes.txt.qf-1-1", "notes.txt");
     },
     ""},
    {"a journal of an account file that is not there",
     [](const TempDir& root) {
       WriteFileBytes(root.File("books/.GHOST1.DAT.qf-1-1"), "evil\n");
       PlantJournal(root, ".GHOST.QFN.qf-journal", ".GHOST1.DAT.qf-1-1", "GHOST1.DAT");
     },
     ""},
    {"a journal of an account file that is a link out of the folder",
     [](const TempDir& root) {
       WriteFileBytes(root.File("outside/away.qfn"), "account\r\n");
       fs::create_symlink("../outside/away.qfn", root.File("books/AWAY.QFN"));
       WriteFileBytes(root.File("books/.notes.txt.qf-1-1"), "evil\n");
       PlantJournal(root, ".AWAY.QFN.qf-journal", ".notes.txt.qf-1-1", "notes.txt");
     },
     ""},
    {"a journal of an account in another case, naming a note",
     [](const TempDir& root) {
       WriteFileBytes(root.File("books/.notes.txt.qf-1-1"), "evil\n");
       PlantJournal(root, ".home.qfn.qf-journal", ".notes.txt.qf-1-1", "notes.txt");
     },
     ""},
};

TEST(HostileJournal, StartingTheProgramInTheFolderChangesNoFile) {
  for (const StartCase& c : kCases) {
    TempDir root;
    fs::create_directory(root.File("books"));
    fs::create_directory(root.File("outside"));
    WriteFileBytes(root.File("outside/.bashrc"), "mine\n");
    WriteFileBytes(root.File("outside/victim.txt"), "precious\n");
    WriteFileBytes(root.File("books/notes.txt"), "my notes\n");
    WriteFileBytes(root.File("books/HOME.QFN"), "account\r\n");
    c.plant(root);
    // Taken after planting, so the journal and the staged file must also still be there at the
    // end, neither used up nor tidied away.
    const auto before = Tree(root.Path());
    const fs::path was = fs::current_path();
    fs::current_path(root.File("books"));
    {
      ScriptedUser user;
      user.AnswerEveryOtherBox(IDOK);
      auto app = std::make_unique<QFApp>();
      EXPECT_TRUE(app->Initialize()) << c.what;
      if (c.box.empty()) {
        EXPECT_TRUE(user.Boxes().empty()) << c.what << ": " << (user.Boxes().empty() ? "" : user.Boxes()[0]);
      } else {
        ASSERT_EQ(user.Boxes().size(), 1u) << c.what;
        EXPECT_NE(user.Boxes()[0].find(c.box), std::string::npos) << c.what << ": " << user.Boxes()[0];
      }
      // The program is shut down before the trees are compared, so a write made on the way out
      // would show too.
      app.reset();
    }
    fs::current_path(was);
    EXPECT_EQ(Tree(root.Path()), before) << c.what;
  }
}

}  // namespace
