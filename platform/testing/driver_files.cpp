// Test files: a fresh current directory per test, and whole-file reads and
// writes.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/testing/driver.h"

namespace platform::test {

TempDir::TempDir() {
  namespace fs = std::filesystem;
  // Recorded before the change below, so the destructor knows where to return.
  previous_ = fs::current_path().string();
  std::string pattern = (fs::temp_directory_path() / "quillfen-dir-XXXXXX").string();
  // mkdtemp writes the real name over the X's in pattern, so pattern must be a writable string. A
  // failure throws before the current directory has changed.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
  path_ = pattern;
  fs::current_path(path_);
}

TempDir::~TempDir() {
  namespace fs = std::filesystem;
  std::error_code ec;
  // Leaves the directory before removing it. Failures land in ec rather than being thrown from a
  // destructor.
  fs::current_path(previous_, ec);
  fs::remove_all(path_, ec);
}

std::string ReadFileBytes(const std::string& path) {
  // A file that cannot be opened reads as an empty string.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace platform::test
