// Support for the data and file tests: a private temporary directory, whole
// files as bytes, and the fixture files.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <stdlib.h>

#include "platform/files.h"

namespace qftest {

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qf-data-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Creates path through the file layer with these bytes; true when it is in place.
inline bool CreateWith(const std::string& path, const std::string& bytes) {
  HFILE f = _lcreat(path.c_str(), 0);
  if (f == HFILE_ERROR) return false;
  const bool written = _lwrite(f, bytes.data(), static_cast<UINT>(bytes.size())) == bytes.size();
  return (_lclose(f) != HFILE_ERROR) && written;
}

inline std::string FixturePath(const std::string& name) { return std::string(QF_FIXTURES) + "/" + name; }

// The names in a directory, sorted, one per line.
inline std::string Listing(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.insert(entry.path().filename().string());
  std::string out;
  for (const auto& n : names) out += n + "\n";
  return out;
}

}  // namespace qftest
