// A copy of files into a new folder through a locked staging folder, the
// comparison of a folder with the files, and the removal of the staging
// folders an interrupted copy left.
#include "platform/folder_copy.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <set>

#include "platform/file_calls.h"
#include "platform/file_diagnostics.h"
#include "platform/file_set_steps.h"
#include "platform/host_path.h"

namespace platform {
namespace {

using set_steps::Join;

constexpr const char* kStagingMark = ".qf-year-";
constexpr std::size_t kChunk = 1 << 20;
unsigned StagingCounter = 0;

// A descriptor closed when it goes out of scope.
struct Descriptor {
  int fd = -1;
  explicit Descriptor(int f) : fd(f) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd >= 0) calls::Close(fd);
  }
};

// The names in a directory but "." and ".."; false when it cannot be listed whole.
bool ListNames(const std::string& dir, std::set<std::string>& names) {
  names.clear();
  std::vector<std::string> entries;
  if (!ListEntries(dir, entries)) return false;
  for (const std::string& name : entries)
    if (name != "." && name != "..") names.insert(name);
  return true;
}

// A regular file's whole bytes; false when it is none or cannot be read.
// follow: a link is read through, as the copy reads an account's files;
// else a link is no regular file.
bool ReadWhole(const std::string& path, bool follow, std::string& bytes, bool& regular) {
  bytes.clear();
  regular = true;
  Descriptor file(calls::Open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW)));
  struct stat st;
  if (file.fd < 0 || ::fstat(file.fd, &st) != 0) {
    regular = errno != ELOOP;
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    regular = false;
    return false;
  }
  std::unique_ptr<char[]> chunk(new char[kChunk]);
  for (;;) {
    const ssize_t n = calls::Read(file.fd, chunk.get(), kChunk);
    if (n < 0) return false;
    if (n == 0) return true;
    bytes.append(chunk.get(), static_cast<std::size_t>(n));
  }
}

// Copies one file into the staging folder under its own name, fsynced;
// made receives the name once the copy exists, so that it can be removed.
bool CopyOne(const std::string& source, const std::string& staging, char* chunk, std::vector<std::string>& made) {
  Descriptor from(calls::Open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  struct stat st;
  if (from.fd < 0 || ::fstat(from.fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const std::string name = set_steps::NameOf(source);
  // The copy may be read as the file may, and written by no one.
  const int fd = calls::Open(Join(staging, name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                             st.st_mode & 0555);
  if (fd < 0) return false;
  made.push_back(name);
  bool ok = true;
  for (;;) {
    const ssize_t n = calls::Read(from.fd, chunk, kChunk);
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    if (!calls::WriteAll(fd, chunk, static_cast<std::size_t>(n))) {
      ok = false;
      break;
    }
  }
  const struct timespec times[2] = {st.st_atim, st.st_mtim};
  if (ok && ::futimens(fd, times) != 0) { /* the bytes are what matters; the time is a courtesy */ }
  ok = ok && calls::Sync(fd) == 0;
  return calls::Close(fd) == 0 && ok;
}

void RemoveStaging(const std::string& staging, const std::vector<std::string>& made) {
  for (const std::string& name : made) calls::Unlink(Join(staging, name).c_str());
  calls::RemoveDir(staging.c_str());
}

// Empties and removes a staging folder no process holds; false when it is
// held or cannot be removed whole (it is then left as it is, links never
// followed: the entries are removed relative to the folder opened).
bool RemoveIfStale(const std::string& path) {
  Descriptor folder(calls::Open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (folder.fd < 0 || ::flock(folder.fd, LOCK_EX | LOCK_NB) != 0) return false;
  const int listed = ::dup(folder.fd);
  DIR* listing = listed < 0 ? nullptr : ::fdopendir(listed);
  if (listing == nullptr) {
    if (listed >= 0) ::close(listed);
    return false;
  }
  bool emptied = true;
  errno = 0;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (name != "." && name != ".." && ::unlinkat(folder.fd, name.c_str(), 0) != 0) emptied = false;
    errno = 0;
  }
  emptied = emptied && errno == 0;
  ::closedir(listing);
  return emptied && calls::RemoveDir(path.c_str()) == 0;
}

}  // namespace

FolderContents FolderHolds(const std::string& folder, const std::vector<std::string>& files) {
  std::string given, name, dir, entry;
  SplitHostPath(HostPathFromAnsi(folder), given, name);
  if (Resolve(given, dir) != Lookup::Found) return FolderContents::Unknown;
  switch (FindEntry(dir, name, entry)) {
    case Lookup::Missing: return FolderContents::Missing;
    case Lookup::Ambiguous: return FolderContents::Other;  // taken, in more than one spelling
    case Lookup::Unlisted: return FolderContents::Unknown;
    case Lookup::Found: break;
  }
  const std::string path = Join(dir, entry);
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return FolderContents::Unknown;
  if (!S_ISDIR(st.st_mode)) return FolderContents::Other;
  std::set<std::string> held, wanted;
  if (!ListNames(path, held)) return FolderContents::Unknown;
  for (const std::string& source : files) wanted.insert(set_steps::NameOf(source));
  if (held != wanted) return FolderContents::Other;
  for (const std::string& source : files) {
    std::string original, copy;
    bool regular = true;
    if (!ReadWhole(source, true, original, regular)) return FolderContents::Unknown;
    if (!ReadWhole(Join(path, set_steps::NameOf(source)), false, copy, regular))
      return regular ? FolderContents::Unknown : FolderContents::Other;
    if (copy != original) return FolderContents::Other;
  }
  return FolderContents::SameFiles;
}

bool CopyIntoNewFolder(const std::string& folder, const std::vector<std::string>& files) {
  std::string given, name, dir;
  SplitHostPath(HostPathFromAnsi(folder), given, name);
  if (name.empty() || Resolve(given, dir) != Lookup::Found) return false;
  struct stat dirStat;
  if (::stat(dir.empty() ? "." : dir.c_str(), &dirStat) != 0) return false;
  const std::string staging = Join(dir, "." + name + kStagingMark + std::to_string(::getpid()) + "-" +
                                            std::to_string(++StagingCounter));
  if (calls::MakeDir(staging.c_str(), 0700) != 0) return false;
  std::vector<std::string> made;
  // Held until the folder is in place or gone: a clean-up of another
  // process leaves a staging folder alone while it is held. One removed
  // between its making and the lock is seen as gone.
  Descriptor lock(calls::Open(staging.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat held;
  bool ok = lock.fd >= 0 && ::flock(lock.fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(lock.fd, &held) == 0 &&
            held.st_nlink > 0;
  std::unique_ptr<char[]> chunk(new char[kChunk]);
  for (const std::string& source : files) ok = ok && CopyOne(source, staging, chunk.get(), made);
  ok = ok && calls::SyncDir(staging.c_str()) == 0;
  ok = ok && ::fchmod(lock.fd, dirStat.st_mode & 0777) == 0;
  ok = ok && calls::RenameNew(staging.c_str(), Join(dir, name).c_str()) == 0;
  if (!ok) {
    RemoveStaging(staging, made);
    return false;
  }
  // The folder stands complete; once its name is durable the copy is done.
  return set_steps::SyncDirs({dir});
}

bool IsFolderCopyStagingName(const std::string& entry, const std::string& accountBase) {
  const std::size_t mark = entry.rfind(kStagingMark);
  if (entry.size() < 2 || entry[0] != '.' || mark == std::string::npos || accountBase.empty()) return false;
  const std::string folder = entry.substr(1, mark - 1);
  if (folder.size() <= accountBase.size() || folder[accountBase.size()] != ' ' ||
      !SameNameIgnoringCase(folder.substr(0, accountBase.size()), accountBase))
    return false;
  const std::string tail = entry.substr(mark + std::char_traits<char>::length(kStagingMark));
  const std::size_t dash = tail.find('-');
  const auto digits = [](const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  return dash != std::string::npos && digits(tail.substr(0, dash)) && digits(tail.substr(dash + 1));
}

int RemoveStaleFolderCopies(const std::string& dir, const std::string& accountFile) {
  const std::string base = accountFile.substr(0, accountFile.find('.'));
  std::set<std::string> names;
  if (!ListNames(dir, names)) return 0;
  int removed = 0;
  for (const std::string& entry : names) {
    const std::string path = Join(dir, entry);
    if (!IsFolderCopyStagingName(entry, base) || !RemoveIfStale(path)) continue;
    std::fprintf(stderr, "%s: removed %s, left by an interrupted copy of a year\n", platform::DiagnosticName(),
                 path.c_str());
    ++removed;
  }
  return removed;
}

}  // namespace platform
