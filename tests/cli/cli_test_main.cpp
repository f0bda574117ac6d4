// main() of the companion command's tests: libofx's environment set as the
// command's main sets it, the private folders every test program runs in
// (test_folders.h), then GoogleTest.
#include <gtest/gtest.h>

#include "cli/ofx_statement.h"
#include "platform/testing/test_folders.h"

// libofx's own leak on elements it does not know, as the command's main
// says it.
extern "C" const char* __lsan_default_suppressions() { return "leak:libofx.so\n"; }

int main(int argc, char** argv) {
  PrepareLibofxEnvironment();
  platform::test::TestFolders folders;
  if (!folders.Make()) return 1;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
