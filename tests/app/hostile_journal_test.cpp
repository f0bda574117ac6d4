// A folder handed over with a journal that names files outside it: starting
// the program there (which finishes every journal of the current folder)
// says so and changes no file, inside the folder or out of it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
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

std::map<std::string, std::string> Tree(const std::string& root) {
  std::map<std::string, std::string> tree;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    tree[fs::relative(entry.path(), root).string()] = entry.is_regular_file() ? ReadFileBytes(entry.path().string()) : "";
  return tree;
}

TEST(HostileJournal, StartingTheProgramInTheFolderChangesNoFile) {
  TempDir root;
  fs::create_directory(root.File("books"));
  fs::create_directory(root.File("home"));
  WriteFileBytes(root.File("home/.bashrc"), "mine\n");
  WriteFileBytes(root.File("books/HOME.QFN"), "account\r\n");
  WriteFileBytes(root.File("books/.bashrc.qf-1-1"), "evil\n");
  platform::ContentSum evil;
  evil.Add("evil\n", 5);
  const platform::Journal journal{"Save", {{".bashrc.qf-1-1", "../home/.bashrc", evil}}};
  WriteFileBytes(root.File("books/.HOME.QFN.qf-journal"), platform::FormatJournal(journal));
  const auto before = Tree(root.Path());
  const fs::path was = fs::current_path();
  fs::current_path(root.File("books"));
  {
    ScriptedUser user;
    user.AnswerEveryOtherBox(IDOK);
    auto app = std::make_unique<QFApp>();
    EXPECT_TRUE(app->Initialize());
    ASSERT_EQ(user.Boxes().size(), 1u);
    EXPECT_NE(user.Boxes()[0].find("was not carried out: it names a path (../home/.bashrc), not a file of the "
                                   "account's folder. It was left as it is, and no file was changed."),
              std::string::npos)
        << user.Boxes()[0];
    app.reset();
  }
  fs::current_path(was);
  EXPECT_EQ(Tree(root.Path()), before);
}

}  // namespace
