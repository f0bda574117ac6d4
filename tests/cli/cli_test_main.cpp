// main() of the companion command's tests: a private runtime directory, so
// that the program's lock of whoever runs the tests is never met, then
// GoogleTest.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

// libofx's own leak on elements it does not know, as the command's main
// says it.
extern "C" const char* __lsan_default_suppressions() { return "leak:libofx.so\n"; }

int main(int argc, char** argv) {
  std::string dir = (std::filesystem::temp_directory_path() / "qf-cli-runtime-XXXXXX").string();
  if (::mkdtemp(dir.data()) == nullptr) return 1;
  ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  std::filesystem::remove_all(dir);
  return result;
}
