// The kept years in an account's folder: each folder (not hidden) with the
// bytes of its files, for checks that Start New Year kept exactly the year
// it closed, once.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>

#include "tests/support/account_files.h"

namespace qftest {

using FolderFiles = std::map<std::string, std::string>;

// Start New Year's last message when it kept the year in folder (the
// system's text).
inline std::string NewYearCreated(const std::string& folder) {
  return "New year created. Last year's files are kept in " + folder + ".";
}

// Every folder of dir whose name does not begin with '.', by name, but the
// folder the taken-in conflict copies are put in.
inline std::map<std::string, FolderFiles> KeptFolders(const std::string& dir) {
  std::map<std::string, FolderFiles> folders;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    const std::string aside = " conflict copies";  // where taken-in copies are put, no year
    const bool copies = name.size() > aside.size() && name.compare(name.size() - aside.size(), aside.size(), aside) == 0;
    if (entry.is_directory() && !entry.is_symlink() && name[0] != '.' && !copies)
      folders[name] = AccountFiles(entry.path().string());
  }
  return folders;
}

// The folders and files that differ between two sets of kept folders, for
// a failure's message (never the bytes: a kept year can be large).
inline std::string KeptDifferences(const std::map<std::string, FolderFiles>& a,
                                   const std::map<std::string, FolderFiles>& b) {
  std::string out;
  for (const auto& [name, files] : a) {
    auto it = b.find(name);
    if (it == b.end()) out += " -[" + name + "]";
    else if (it->second != files) out += " [" + name + "]:" + Differences(files, it->second);
  }
  for (const auto& [name, files] : b)
    if (a.find(name) == a.end()) out += " +[" + name + "]";
  return out;
}

// True when no file of folder has a write bit.
inline bool NoWriteBits(const std::string& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    struct stat st;
    if (::lstat(entry.path().c_str(), &st) != 0 || (st.st_mode & 0222) != 0) return false;
  }
  return true;
}

}  // namespace qftest
