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
#include <cstring>
#include <memory>
#include <set>
#include <vector>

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

// Fills buffer from fd up to count bytes, or to the file's end; the bytes
// read, or -1 when a read fails.
ssize_t ReadPiece(int fd, char* buffer, std::size_t count) {
  std::size_t got = 0;
  while (got < count) {
    const ssize_t n = calls::Read(fd, buffer + got, count - got);
    if (n < 0) return -1;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(got);
}

// A regular file opened for reading, with its status; follow: a link is
// read through (as the copy reads an account's files), else it is no
// regular file.
struct OpenedFile {
  Descriptor file;
  struct stat st {};
  bool regular = false;  // a regular file, not a link where not followed
  OpenedFile(const std::string& path, bool follow)
      : file(calls::Open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW))) {
    regular = file.fd >= 0 && ::fstat(file.fd, &st) == 0 && S_ISREG(st.st_mode);
  }
};

// Whether the copy at path holds the source's bytes: their sizes first, then
// the bytes a piece at a time, so that a planted file of any size is told
// apart by its size alone and never held in memory.
FolderContents CompareCopy(const std::string& source, const std::string& copy) {
  OpenedFile from(source, true);
  if (!from.regular) return FolderContents::Unknown;
  OpenedFile to(copy, false);
  if (!to.regular) return to.file.fd < 0 && errno != ELOOP ? FolderContents::Unknown : FolderContents::Other;
  if (from.st.st_size != to.st.st_size) return FolderContents::Other;
  std::unique_ptr<char[]> ours(new char[kChunk]), theirs(new char[kChunk]);
  for (;;) {
    const ssize_t a = ReadPiece(from.file.fd, ours.get(), kChunk);
    const ssize_t b = ReadPiece(to.file.fd, theirs.get(), kChunk);
    if (a < 0 || b < 0) return FolderContents::Unknown;
    if (a != b || std::memcmp(ours.get(), theirs.get(), static_cast<std::size_t>(a)) != 0) return FolderContents::Other;
    if (a == 0) return FolderContents::SameFiles;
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
  if (ok && calls::SetTimes(fd, times) != 0) { /* the bytes are what matters; the time is a courtesy */ }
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
  if (folder.fd < 0 || calls::Lock(folder.fd, LOCK_EX | LOCK_NB) != 0) return false;
  const int listed = ::dup(folder.fd);
  DIR* listing = listed < 0 ? nullptr : ::fdopendir(listed);
  if (listing == nullptr) {
    if (listed >= 0) ::close(listed);
    return false;
  }
  // A copy holds plain files only: a folder holding anything else (a
  // subfolder, a device) is not one the program made, and is left whole.
  std::vector<std::string> names;
  bool plain = true;
  errno = 0;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    struct stat st;
    if (name == "." || name == "..") continue;
    plain = plain && ::fstatat(folder.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
    names.push_back(name);
    errno = 0;
  }
  plain = plain && errno == 0;
  ::closedir(listing);
  if (!plain) return false;
  bool emptied = true;
  for (const std::string& name : names) emptied = calls::UnlinkAt(folder.fd, name.c_str()) == 0 && emptied;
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
    const FolderContents same = CompareCopy(source, Join(path, set_steps::NameOf(source)));
    if (same != FolderContents::SameFiles) return same;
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
  // Where folders cannot be locked at all, the copy goes on unlocked, as the
  // commit does; the clean-up then cannot tell it from a live one and keeps it.
  bool ok = lock.fd >= 0 && (calls::Lock(lock.fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) &&
            ::fstat(lock.fd, &held) == 0 && held.st_nlink > 0;
  std::unique_ptr<char[]> chunk(new char[kChunk]);
  for (const std::string& source : files) ok = ok && CopyOne(source, staging, chunk.get(), made);
  ok = ok && calls::SyncDir(staging.c_str()) == 0;
  ok = ok && calls::ChangeMode(lock.fd, dirStat.st_mode & 0777) == 0;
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
