// The files of a test directory as a map of name to bytes, for checks that
// an account is exactly as before a command or exactly as after it; and the
// names the file layer uses for its own work files (staged files, journals).
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <cstring>

#include "data/transfer_records.h"

namespace qftest {

// A path as the file dialog leaves it in AccountPath and MonthPath: in
// lower case.
inline std::string AsChosen(std::string path) {
  for (char& c : path) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return path;
}

// The entries of a new account typed into New Account: file name HOME.
inline NewAccountRecord AnotherAccount() {
  NewAccountRecord data{};
  std::strcpy(data.Name, "Ann Lee");
  std::strcpy(data.Street, "2 Elm St");
  std::strcpy(data.City, "Dover");
  std::strcpy(data.State, "DE");
  std::strcpy(data.Zip, "19901");
  std::strcpy(data.StartBalance, "99.5");
  std::strcpy(data.FileName, "HOME");
  return data;
}

// The balance record is one of the account's files, not a work file.
inline bool IsBalanceRecordName(const std::string& name) {
  const std::string suffix = ".qf-balance";
  return name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0 &&
         name.find(".qf-") == name.size() - suffix.size();
}

// The mark an open account leaves beside it: neither account data nor work.
inline bool IsOpenMarkName(const std::string& name) {
  const std::string suffix = ".qf-open";
  return name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0 &&
         name.find(".qf-") == name.size() - suffix.size();
}

// The files kept beside an account for a synced folder: its balance record
// and its open mark.
inline bool IsSyncSideFileName(const std::string& name) { return IsBalanceRecordName(name) || IsOpenMarkName(name); }

inline bool IsWorkFileName(const std::string& name) {
  return name.size() > 1 && name[0] == '.' && name.find(".qf-") != std::string::npos && !IsBalanceRecordName(name) &&
         !IsOpenMarkName(name);
}

// A balance record without what only that folder's disk gives each file
// (device, inode, time: the last three numbers of a file's line), so that
// records of the same files in two folders compare equal.
inline std::string WithoutStamps(const std::string& record) {
  std::istringstream lines(record);
  std::string line, out;
  while (std::getline(lines, line)) {
    if (line.rfind("account ", 0) == 0 || line.rfind("month ", 0) == 0) {
      for (int i = 0; i < 3 && line.find(' ') != std::string::npos && line.find(" none") == std::string::npos; ++i)
        line.erase(line.rfind(' '));
      if (!line.empty() && line.back() != '\r' && line.find(" none") == std::string::npos) line += '\r';
    }
    out += line + "\n";
  }
  return out;
}

// Every regular file but the file layer's work files; a balance record
// without its stamps.
inline std::map<std::string, std::string> AccountFiles(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_regular_file() || IsWorkFileName(name) || IsOpenMarkName(name)) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    files[name] = IsBalanceRecordName(name) ? WithoutStamps(bytes.str()) : bytes.str();
  }
  return files;
}

inline std::vector<std::string> WorkFiles(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (IsWorkFileName(name)) names.push_back(name);
  }
  return names;
}

// Names that differ between two snapshots, for a failure's message.
inline std::string Differences(const std::map<std::string, std::string>& a, const std::map<std::string, std::string>& b) {
  std::string out;
  for (const auto& [name, bytes] : a) {
    auto it = b.find(name);
    if (it == b.end()) out += " -" + name;
    else if (it->second != bytes) out += " ~" + name;
  }
  for (const auto& [name, bytes] : b)
    if (a.find(name) == a.end()) out += " +" + name;
  return out;
}

}  // namespace qftest
