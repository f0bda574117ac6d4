// Qt's file dialog keeps no settings: opening and closing it writes nothing
// under the user's configuration folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/dialog.h"
#include "platform/qt/file_dialog.h"
#include "platform/testing/driver.h"

namespace {

namespace fs = std::filesystem;

// Every file below dir, as paths relative to it.
std::string FilesBelow(const fs::path& dir) {
  std::string files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    files += fs::relative(it->path(), dir).string() + "\n";
  return files;
}

TEST(FileDialogSettings, TheDialogWritesNoSettingsFile) {
  platform::test::TempDir dir;
  const char* config = std::getenv("XDG_CONFIG_HOME");
  ASSERT_NE(config, nullptr);  // the test main's private folder
  const std::string before = FilesBelow(config);
  char path[PathBufferSize] = "*.QFN";
  FileOpenDialog request(nullptr, path, sizeof path);
  {
    auto files = platform::MakeFileDialog(request);
    files->show();
    files->setDirectory(QString::fromStdString(dir.Path()));
    files->hide();
  }
  EXPECT_EQ(FilesBelow(config), before);
  EXPECT_FALSE(fs::exists(fs::path(config) / "QtProject.conf"));
}

}  // namespace
