// main() of the companion command's tests: a private runtime directory, so
// that the program's lock of whoever runs the tests is never met, and a
// private temporary directory, removed at the end, so that what a child
// killed part way leaves there (libofx's copy of a statement among it)
// does not pile up in the system's; then GoogleTest.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "cli/ofx_statement.h"

// libofx's own leak on elements it does not know, as the command's main
// says it.
extern "C" const char* __lsan_default_suppressions() { return "leak:libofx.so\n"; }

namespace {

bool MakePrivateDir(const char* pattern, std::string& dir) {
  dir = (std::filesystem::temp_directory_path() / pattern).string();
  return ::mkdtemp(dir.data()) != nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  PrepareLibofxEnvironment();
  std::string runtime, temporary;
  if (!MakePrivateDir("qf-cli-runtime-XXXXXX", runtime) || !MakePrivateDir("qf-cli-tmp-XXXXXX", temporary)) return 1;
  ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  ::setenv("TMPDIR", temporary.c_str(), 1);
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  std::error_code ignored;
  std::filesystem::remove_all(runtime, ignored);
  std::filesystem::remove_all(temporary, ignored);
  return result;
}
