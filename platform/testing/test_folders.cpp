#include "platform/testing/test_folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace platform::test {

namespace fs = std::filesystem;

bool TestFolders::Make() {
  // A killed test program leaves its folder behind, and a later one may get
  // the same process id: the next number is taken.
  for (unsigned attempt = 0;; ++attempt) {
    base_ = (fs::temp_directory_path() / ("quillfen-test-" + std::to_string(::getpid()) + "-" + std::to_string(attempt))).string();
    if (::mkdir(base_.c_str(), 0700) == 0) break;
    if (errno != EEXIST || attempt > 1000) {
      base_.clear();
      return false;
    }
  }
  std::error_code ec;
  fs::create_directories(base_ + "/runtime", ec);
  fs::permissions(base_ + "/runtime", fs::perms::owner_all, fs::perm_options::replace, ec);
  fs::create_directories(base_ + "/config", ec);
  // Others may pass through to the temporary directory: some tests run a
  // part as another user in a folder of their own there.
  fs::permissions(base_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec, fs::perm_options::replace, ec);
  fs::create_directories(base_ + "/tmp", ec);
  fs::permissions(base_ + "/tmp", fs::perms::all | fs::perms::sticky_bit, fs::perm_options::replace, ec);
  if (!fs::is_directory(base_ + "/runtime") || !fs::is_directory(base_ + "/config") || !fs::is_directory(base_ + "/tmp"))
    return false;
  ::setenv("XDG_RUNTIME_DIR", (base_ + "/runtime").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (base_ + "/config").c_str(), 1);
  ::setenv("TMPDIR", (base_ + "/tmp").c_str(), 1);
  return true;
}

TestFolders::~TestFolders() {
  if (base_.empty()) return;
  std::error_code ec;
  fs::remove_all(base_, ec);
}

}  // namespace platform::test
