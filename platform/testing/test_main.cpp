// main() of every test program but the companion command's: its private
// folders (test_folders.h), no profile from the environment, the offscreen
// toolkit, then the tests.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/application.h"
#include "platform/testing/test_folders.h"

int main(int argc, char** argv) {
  platform::test::TestFolders folders;
  if (!folders.Make()) return 2;
  ::unsetenv("QUILLFEN_PROFILE");
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::InitPlatform(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
