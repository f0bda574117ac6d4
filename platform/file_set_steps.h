// The steps the file set and its recovery share: where an account's
// journal is, telling files apart by device and inode, putting a staged
// file in place, syncing folders and removing a finished journal.
// Internal to file_set.cpp, file_recovery.cpp and folder_copy.cpp.
#pragma once

#include <sys/types.h>

#include <set>
#include <string>
#include <utility>

namespace platform::set_steps {

using FileId = std::pair<dev_t, ino_t>;

std::string Join(const std::string& dir, const std::string& name);
std::string NameOf(const std::string& path);
std::string DirOf(const std::string& path);
// The file at path (the link itself unless follow), by device and inode.
bool IdOf(const std::string& path, FileId& id, bool follow = false);
// The account file's directory, resolved and absolute, and its name as it
// stands on disk (or as given, for an account not made yet).
bool AccountPlace(const char* accountPath, std::string& dir, std::string& name);
std::string JournalName(const std::string& accountName);
bool IsJournalName(const std::string& entry);
// Each folder synced, each tried twice; true when all are.
bool SyncDirs(const std::set<std::string>& dirs);
// Renames a staged file (identity id) over its target, tried twice; a
// rename reported as failed that was done all the same is told by the
// target now being the staged file.
bool PutInPlace(const std::string& staged, const std::string& target, const FileId& id);
// Removes a journal whose work is done. One that cannot be removed is said
// once, here: the next recovery finds its files in place and goes on.
void RemoveJournal(const std::string& path);

}  // namespace platform::set_steps
