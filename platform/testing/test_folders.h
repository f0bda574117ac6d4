// The private folders a test program runs in, set in its environment for
// it and its children: the runtime directory (the single-instance lock, so
// that the lock of whoever runs the tests is never met), the profile's
// folder, and the temporary directory the tests make their folders in.
// They keep the tests out of the system's folders: a folder is listed
// whenever a name in a path is looked up without regard to case, the
// system's temporary directory may hold thousands of entries, and what a
// child killed part way leaves behind must not pile up there.
//
// Does: make the folders in one of the system's temporary directory, named
// in lower case (the file dialog answers a path in lower case) and
// numbered past any a killed run left; remove them when it goes.
// Does not: start the toolkit or the tests. Qt-free, for every test main.
#pragma once

#include <string>

namespace platform::test {

class TestFolders {
 public:
  TestFolders() = default;
  TestFolders(const TestFolders&) = delete;
  TestFolders& operator=(const TestFolders&) = delete;
  ~TestFolders();

  // Makes the folders and sets XDG_RUNTIME_DIR, XDG_CONFIG_HOME and TMPDIR
  // to them; false when they cannot be made.
  bool Make();

 private:
  std::string base_;
};

}  // namespace platform::test
