// The steps the file set and its recovery share.
#include "platform/file_set_steps.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

#include "platform/file_calls.h"
#include "platform/file_diagnostics.h"
#include "platform/file_target.h"
#include "platform/host_path.h"
#include "platform/journal.h"

namespace platform::set_steps {

std::string Join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

std::string NameOf(const std::string& path) {
  std::string dir, name;
  SplitHostPath(path, dir, name);
  return name;
}

std::string DirOf(const std::string& path) {
  std::string dir, name;
  SplitHostPath(path, dir, name);
  return dir;
}

bool IdOf(const std::string& path, FileId& id, bool follow) {
  struct stat st;
  if ((follow ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st)) != 0) return false;
  id = {st.st_dev, st.st_ino};
  return true;
}

// The account file's directory, resolved, and its name as it stands on disk
// (or as given, for an account not made yet).
bool AccountPlace(const char* accountPath, std::string& dir, std::string& name) {
  std::string given;
  SplitHostPath(HostPathFromAnsi(accountPath), given, name);
  std::string entry;
  if (Resolve(given, dir) != Lookup::Found) return false;
  if (FindEntry(dir, name, entry) == Lookup::Found) name = entry;
  dir = AbsoluteDir(dir);
  return true;
}

std::string JournalName(const std::string& accountName) { return "." + accountName + kJournalSuffix; }

bool IsJournalName(const std::string& entry) {
  const std::string suffix = kJournalSuffix;
  return entry.size() > suffix.size() + 1 && entry[0] == '.' &&
         entry.compare(entry.size() - suffix.size(), suffix.size(), suffix) == 0;
}

namespace {
bool Twice(const std::function<bool()>& step) { return step() || step(); }
}  // namespace

bool SyncDirs(const std::set<std::string>& dirs) {
  bool synced = true;
  for (const std::string& dir : dirs) synced = Twice([&] { return calls::SyncDir(dir.c_str()) == 0; }) && synced;
  return synced;
}

// Renames a staged file over its target; a rename reported as failed that
// was done all the same is told by the target now being the staged file.
bool PutInPlace(const std::string& staged, const std::string& target, const FileId& id) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (calls::Rename(staged.c_str(), target.c_str()) == 0) return true;
    FileId now;
    if (errno == ENOENT && IdOf(target, now) && now == id) return true;
  }
  return false;
}

// Removes a journal whose work is done. One that cannot be removed is said
// once, here: the next recovery finds its files in place and goes on.
void RemoveJournal(const std::string& path) {
  if (Twice([&] { return calls::Unlink(path.c_str()) == 0 || errno == ENOENT; })) {
    Twice([&] { return calls::SyncDir(DirOf(path).c_str()) == 0; });
    return;
  }
  std::fprintf(stderr, "%s: %s: the journal of a finished command cannot be removed (%s); its files are in place\n",
               platform::DiagnosticName(), path.c_str(), std::strerror(errno));
}

}  // namespace platform::set_steps
