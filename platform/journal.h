// The file set's intent record: which staged file replaces which target.
//
// Does: format the record, read it back (checking that it is whole), and
// carry it out (rename what is still staged, sync, remove the record).
// Does not: stage files or decide when a set commits (file_set.cpp does).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace platform {

struct Journal {
  std::string command;
  std::vector<std::pair<std::string, std::string>> files;  // staged, target: absolute host paths
};

inline constexpr const char* kJournalSuffix = ".qf-journal";

std::string FormatJournal(const Journal& journal);
// False when the text is not a whole record (cut short or not ours); what
// could be read is in journal all the same.
bool ParseJournal(const std::string& text, Journal& journal);
bool ReadJournal(const std::string& path, Journal& journal, bool& whole);

// Renames each file still staged over its target, syncs their directories
// and removes the record at path; each step is tried twice. True when every
// target is in place.
bool CarryOutJournal(const Journal& journal, const std::string& path);

}  // namespace platform
