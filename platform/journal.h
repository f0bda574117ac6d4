// The file set's intent record: which staged file replaces which target, and
// what the staged file holds.
//
// The record names files by their names only, never by a path: each target
// is a name in the account's folder, each staged file a name in the folder
// of the file that target names (the same folder, unless the target is a
// symbolic link, which recovery then refuses to follow). So a folder copied
// or moved after a crash is completed in its new place, and a record can
// name nothing outside the account.
//
// Does: format the record, read it back (telling a whole record from one
// cut short or not ours), and the checksum the record keeps of each staged
// file. Does not: decide which names a record may hold, or carry it out
// (file_set.cpp does).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// A file's size and a checksum of its bytes (64-bit FNV-1a), built as the
// bytes are written or read.
struct ContentSum {
  std::uint64_t size = 0;
  std::uint64_t hash = 14695981039346656037ull;
  void Add(const void* bytes, std::size_t count);
  bool operator==(const ContentSum&) const = default;
};

struct JournalFile {
  std::string staged;  // the staged file's name, beside the file target names
  std::string target;  // a name in the account's folder
  ContentSum content;  // what the staged file holds
  bool operator==(const JournalFile&) const = default;
};

struct Journal {
  std::string command;
  std::vector<JournalFile> files;
};

inline constexpr const char* kJournalSuffix = ".qf-journal";

// How much of a record's text could be read.
enum class JournalText {
  Whole,     // every line well formed, ended by the end line that counts them
  CutShort,  // well formed as far as it goes, but its end line is missing
  Garbage,   // a line that is not one of ours, or not a record at all
};

std::string FormatJournal(const Journal& journal);
// What could be read is in journal all the same (the lines before the one
// that is not ours, or before the cut).
JournalText ParseJournal(const std::string& text, Journal& journal);
// False when the file cannot be read (text then says nothing).
bool ReadJournal(const std::string& path, Journal& journal, JournalText& text);

}  // namespace platform
