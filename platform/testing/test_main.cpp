// main() of every test program: a private runtime directory (the
// single-instance lock) and profile, the offscreen toolkit, then the tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/application.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  // A name of its own: a killed test program leaves its folder behind, and
  // a later one may get the same process id.
  std::string base = (fs::temp_directory_path() / "quillfen-test-XXXXXX").string();
  if (::mkdtemp(base.data()) == nullptr) return 2;
  fs::create_directories(base + "/runtime");
  fs::permissions(base + "/runtime", fs::perms::owner_all, fs::perm_options::replace);
  fs::create_directories(base + "/config");
  ::setenv("XDG_RUNTIME_DIR", (base + "/runtime").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (base + "/config").c_str(), 1);
  ::unsetenv("QUILLFEN_PROFILE");
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::InitPlatform(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  int rc = RUN_ALL_TESTS();
  std::error_code ec;
  fs::remove_all(base, ec);
  return rc;
}
