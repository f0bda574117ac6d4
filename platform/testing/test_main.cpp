// main() of every test program: a private runtime directory (the
// single-instance lock), profile and temporary directory, the offscreen
// toolkit, then the tests. The temporary directory keeps the tests' folders
// out of the system's: a folder there is listed whenever a name in a path
// is looked up without regard to case, and the system's may hold thousands
// of entries.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/application.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  // A name of its own: a killed test program leaves its folder behind, and
  // a later one may get the same process id, so the next number is taken.
  // In lower case: the file dialog answers a path in lower case, and a
  // component that does not match as spelled has its folder listed.
  std::string base;
  for (unsigned attempt = 0;; ++attempt) {
    base = (fs::temp_directory_path() / ("quillfen-test-" + std::to_string(::getpid()) + "-" + std::to_string(attempt))).string();
    if (::mkdir(base.c_str(), 0700) == 0) break;
    if (errno != EEXIST || attempt > 1000) return 2;
  }
  fs::create_directories(base + "/runtime");
  fs::permissions(base + "/runtime", fs::perms::owner_all, fs::perm_options::replace);
  fs::create_directories(base + "/config");
  // Others may pass through to the temporary directory: some tests run a
  // part as another user in a folder of their own there.
  fs::permissions(base, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec, fs::perm_options::replace);
  fs::create_directories(base + "/tmp");
  fs::permissions(base + "/tmp", fs::perms::all | fs::perms::sticky_bit, fs::perm_options::replace);
  ::setenv("XDG_RUNTIME_DIR", (base + "/runtime").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (base + "/config").c_str(), 1);
  ::setenv("TMPDIR", (base + "/tmp").c_str(), 1);
  ::unsetenv("QUILLFEN_PROFILE");
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::InitPlatform(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  int rc = RUN_ALL_TESTS();
  std::error_code ec;
  fs::remove_all(base, ec);
  return rc;
}
