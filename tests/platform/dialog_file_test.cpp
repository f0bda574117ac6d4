// The file-open dialog: the chosen file's full path in lower case in the
// buffer and its directory made current, through the scripted user and
// through Qt's own dialog, whose filter "*.QFN" lists names of any case.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>

#include "platform/dialog.h"
#include "platform/qt/file_dialog.h"
#include "platform/qt/real_user_interface.h"
#include "platform/qt/user_interface.h"
#include "platform/testing/driver.h"
#include "platform/testing/scripted_user.h"

using namespace platform::test;
namespace fs = std::filesystem;

namespace {

// Takes its argument by value, so the caller's string stays as it is. The cast to unsigned char
// matters: std::tolower is undefined for a negative char, which a byte above 127 in a path may be.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string CurrentDirectory() { return fs::current_path().string(); }

// Each test gets its own directory holding Accounts/HOME.QFN. SetUp changes no directory itself,
// yet the tests expect dir.Path() to be current before a dialog runs, so code added here must not
// move it.
class FileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(dir.File("Accounts"));
    WriteFileBytes(dir.File("Accounts/HOME.QFN"), "x");
    // The buffer works both ways: it carries the filter into the dialog and the chosen path out of
    // it. Tests for a cancelled dialog therefore look for the filter still standing here.
    std::strcpy(path, "*.QFN");
  }
  TempDir dir;
  char path[PathBufferSize] = {};
};

TEST_F(FileDialogTest, ChosenFileComesBackInLowerCaseAndItsDirectoryIsCurrent) {
  ScriptedUser user;
  user.ChooseFile("Accounts/HOME.QFN");
  FileOpenDialog dialog(nullptr, path, sizeof path);
  EXPECT_EQ(platform::CurrentUserInterface().RunDialog(dialog), IDOK);
  // Lower runs over the whole path, since the temporary directory's own name may hold capitals
  // too.
  EXPECT_EQ(std::string(path), Lower(dir.File("accounts/home.qfn")));
  // Only the path in the buffer is lowered. The current directory keeps the case it has on disk,
  // "Accounts", which matters where file names are case-sensitive.
  EXPECT_EQ(CurrentDirectory(), dir.File("Accounts"));
  ASSERT_EQ(user.Shown.size(), 1u);
  EXPECT_EQ(user.Shown[0].kind, ShownItem::FileDialog);
  EXPECT_EQ(user.Shown[0].text, "*.QFN");
  EXPECT_EQ(user.Shown[0].result, IDOK);
}

TEST_F(FileDialogTest, CancelChangesNothing) {
  ScriptedUser user;
  user.CancelFileDialog();
  FileOpenDialog dialog(nullptr, path, sizeof path);
  EXPECT_EQ(platform::CurrentUserInterface().RunDialog(dialog), IDCANCEL);
  EXPECT_STREQ(path, "*.QFN");
  EXPECT_EQ(CurrentDirectory(), dir.Path());
}

TEST_F(FileDialogTest, APathTheBufferCannotHoldIsRefused) {
  // Twelve bytes are too few wherever the temporary directory lies: "accounts/home.qfn" alone
  // takes 17 characters, before the directory in front and the closing null.
  char small[12] = "*.QFN";
  ScriptedUser user;
  user.ChooseFile("Accounts/HOME.QFN");
  FileOpenDialog dialog(nullptr, small, sizeof small);
  int result = 0;
  // The scripted run reports the long path as a test failure, and the macro catches it and demands
  // that its text contain "is too long". The result is declared outside because the macro runs the
  // statement in a scope of its own; its starting 0 differs from IDCANCEL, so the next check
  // proves the call returned.
  EXPECT_NONFATAL_FAILURE(result = platform::CurrentUserInterface().RunDialog(dialog), "is too long");
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_STREQ(small, "*.QFN");
  EXPECT_EQ(CurrentDirectory(), dir.Path());
}

TEST_F(FileDialogTest, AFileThatDoesNotExistMayBeChosen) {
  ScriptedUser user;
  user.ChooseFile(dir.File("Accounts/Missing.qfn"));
  FileOpenDialog dialog(nullptr, path, sizeof path);
  EXPECT_EQ(platform::CurrentUserInterface().RunDialog(dialog), IDOK);
  EXPECT_EQ(std::string(path), Lower(dir.File("accounts/missing.qfn")));
}

// Returns the names the dialog's model offers as enabled rows under the directory, or an empty set
// when the dialog has no such model. QFileSystemModel reads directories in the background, so the
// rows may come only once an event loop has run.
std::set<std::string> ListedNames(QFileDialog& files, const QString& directory) {
  auto* model = files.findChild<QFileSystemModel*>();
  if (!model) return {};
  QEventLoop loop;
  // Connected before the rows are counted, so that a load ending between the count and exec()
  // still ends the loop.
  QObject::connect(model, &QFileSystemModel::directoryLoaded, &loop, &QEventLoop::quit);
  QTimer::singleShot(5000, &loop, &QEventLoop::quit);  // never wait for ever
  QModelIndex root = model->index(directory);
  // With rows already there the wait is skipped, as the signal might not come again.
  if (model->rowCount(root) == 0) loop.exec();
  std::set<std::string> names;
  for (int row = 0; row < model->rowCount(root); ++row) {
    QModelIndex index = model->index(row, 0, root);
    // The model can keep names that miss its filter as disabled rows instead of hiding them, so a
    // row counts only when it is enabled.
    if (model->flags(index) & Qt::ItemIsEnabled) names.insert(model->fileName(index).toStdString());
  }
  return names;
}

TEST_F(FileDialogTest, QtsDialogListsTheFilterInAnyCase) {
  // Three names match whatever their case. "e.qfn.bak" holds the extension but does not end in it,
  // so a filter that merely searched for ".qfn" would fail here.
  for (const char* name : {"a.qfn", "B.QFN", "c.Qfn", "d.txt", "e.qfn.bak"}) WriteFileBytes(dir.File(name), "");
  FileOpenDialog dialog(nullptr, path, sizeof path);
  auto files = platform::MakeFileDialog(dialog);
  EXPECT_EQ(files->directory().absolutePath(), QString::fromStdString(dir.Path()));
  EXPECT_EQ(files->nameFilters(), QStringList{"*.QFN"});
  files->show();
  std::set<std::string> names = ListedNames(*files, QString::fromStdString(dir.Path()));
  names.erase("Accounts");  // directories are listed too
  EXPECT_EQ(names, (std::set<std::string>{"a.qfn", "B.QFN", "c.Qfn"}));
}

// The list shows each column whole: names, sizes, types and dates as wide
// as the list needs for them, and all the columns within the list.
TEST_F(FileDialogTest, QtsDialogOpensWideEnoughForItsColumns) {
  WriteFileBytes(dir.File("household-budget-2026.qfn"), std::string(1000000, 'x'));
  WriteFileBytes(dir.File("b.qfn"), "Jane Doe\r\n1 Main St\r\nSpringfield IL 62701\r\n25000\r\n");
  FileOpenDialog dialog(nullptr, path, sizeof path);
  auto files = platform::MakeFileDialog(dialog);
  files->show();
  // The names are dropped; the call is made for its wait, since columns measured before the rows
  // arrive would say nothing about the contents.
  ListedNames(*files, QString::fromStdString(dir.Path()));
  QApplication::processEvents();
  auto* list = files->findChild<QTreeView*>();
  ASSERT_NE(list, nullptr);
  QHeaderView* header = list->header();
  int columns = 0;
  for (int c = 0; c < header->count(); ++c) {
    ASSERT_FALSE(header->isSectionHidden(c)) << c;
    // What the rows and the heading need (as the view measures them).
    const int needed = std::max(static_cast<QAbstractItemView*>(list)->sizeHintForColumn(c), header->sectionSizeHint(c));
    EXPECT_GE(header->sectionSize(c), needed) << "column " << c;
    columns += header->sectionSize(c);
  }
  // A sum wider than the viewport would push the last columns out of sight, even with each one
  // wide enough by itself.
  EXPECT_LE(columns, list->viewport()->width());
  EXPECT_GT(files->width(), 624);  // the toolkit's own size cuts them
}

TEST_F(FileDialogTest, QtsDialogGivesTheLowerCasePathOnOk) {
  // Queued before RunDialog, which blocks until the dialog ends; the zero timer fires in the
  // dialog's own event loop, when it is the active modal widget. If no file dialog is found there,
  // nothing closes it and the test hangs.
  QTimer::singleShot(0, [] {
    if (auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
      // The directory goes first, because selectFile takes a bare name relative to the dialog's
      // directory.
      files->setDirectory(QDir::current().filePath("Accounts"));
      files->selectFile("HOME.QFN");
      // Called by name because accept is protected in QFileDialog.
      QMetaObject::invokeMethod(files, "accept");
    }
  });
  FileOpenDialog dialog(nullptr, path, sizeof path);
  EXPECT_EQ(platform::RealUserInterface().RunDialog(dialog), IDOK);
  EXPECT_EQ(std::string(path), Lower(dir.File("accounts/home.qfn")));
  EXPECT_EQ(CurrentDirectory(), dir.File("Accounts"));
}

TEST_F(FileDialogTest, QtsDialogCancelled) {
  QTimer::singleShot(0, [] {
    // Unlike accept, reject is public and can be called directly.
    if (auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) files->reject();
  });
  FileOpenDialog dialog(nullptr, path, sizeof path);
  EXPECT_EQ(platform::RealUserInterface().RunDialog(dialog), IDCANCEL);
  EXPECT_STREQ(path, "*.QFN");
}

}  // namespace
