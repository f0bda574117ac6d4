// The file layer's system calls and the seam that fails or crashes them.
#include "platform/file_calls.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>

#include "platform/write_failure.h"

namespace platform {
namespace {

// The counters are counted from any thread (the reads of a large file are
// made side by side); failures and crash points are set while none runs.
struct Seam {
  std::array<std::atomic<long>, calls::KindCount> made{};
  std::array<long, calls::KindCount> failAt{};  // first call number that fails; 0: none
  std::array<long, calls::KindCount> failUntil{};  // last one that fails; 0: every later one
  std::array<int, calls::KindCount> error{};
  std::atomic<long> all{0};
  long crashAt = 0;
};

Seam& TheSeam() {
  static Seam seam;
  return seam;
}

// Counts the call; true (errno set) when this one is to fail.
bool Injected(calls::Kind kind) {
  Seam& s = TheSeam();
  const auto k = static_cast<std::size_t>(kind);
  const long all = ++s.all;
  if (s.crashAt != 0 && all == s.crashAt) ::kill(::getpid(), SIGKILL);
  const long call = ++s.made[k];
  if (s.failAt[k] == 0 || call < s.failAt[k] || (s.failUntil[k] != 0 && call > s.failUntil[k])) return false;
  errno = s.error[k];
  return true;
}

// A call that writes to the disk and failed: its errno (left as it was) is
// noted for the message that reports the failure, with the file's name.
int Noted(int result, const char* path) {
  if (result >= 0) return result;
  const int error = errno;
  platform::NoteWriteFailure(error, path);
  errno = error;
  return result;
}

int NotedFd(int result, int fd) {
  if (result >= 0) return result;
  const int error = errno;
  char link[64];
  char path[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = ::readlink(link, path, sizeof path - 1);
  path[n > 0 ? n : 0] = 0;
  platform::NoteWriteFailure(error, path);
  errno = error;
  return result;
}

template <typename Call>
auto RetryInterrupted(Call call) {
  for (;;) {
    const auto result = call();
    if (!(result < 0 && errno == EINTR)) return result;
  }
}

}  // namespace

namespace calls {

int Open(const char* path, int flags, mode_t mode) {
  const bool writing = (flags & (O_WRONLY | O_RDWR | O_CREAT)) != 0;
  const int fd = Injected(Kind::Open) ? -1 : RetryInterrupted([&] { return ::open(path, flags, mode); });
  // A name taken (an exclusive create) is the caller's to handle.
  return writing && !(fd < 0 && errno == EEXIST) ? Noted(fd, path) : fd;
}

DIR* OpenDir(const char* path) {
  if (Injected(Kind::List)) return nullptr;
  return ::opendir(path);
}

dirent* ReadDir(DIR* dir) {
  if (Injected(Kind::List)) return nullptr;
  errno = 0;
  return ::readdir(dir);
}

void CloseDir(DIR* dir) { ::closedir(dir); }

ssize_t Read(int fd, void* buffer, std::size_t count) {
  if (Injected(Kind::Read)) return -1;
  return RetryInterrupted([&] { return ::read(fd, buffer, count); });
}

ssize_t ReadAt(int fd, void* buffer, std::size_t count, off_t offset) {
  if (Injected(Kind::Read)) return -1;
  return RetryInterrupted([&] { return ::pread(fd, buffer, count, offset); });
}

ssize_t Write(int fd, const void* buffer, std::size_t count) {
  if (Injected(Kind::Write)) return NotedFd(-1, fd);
  const ssize_t n = RetryInterrupted([&] { return ::write(fd, buffer, count); });
  return n < 0 ? NotedFd(-1, fd) : n;
}

bool WriteAll(int fd, const char* bytes, std::size_t count) {
  while (count > 0) {
    const ssize_t n = Write(fd, bytes, count);
    if (n == 0) {
      errno = ENOSPC;  // a write that takes nothing: the disk took no more
      NotedFd(-1, fd);
    }
    if (n <= 0) return false;
    bytes += n;
    count -= static_cast<std::size_t>(n);
  }
  return true;
}

int Sync(int fd) {
  if (Injected(Kind::Sync)) return NotedFd(-1, fd);
  return NotedFd(RetryInterrupted([&] { return ::fsync(fd); }), fd);
}

int SyncDir(const char* dir) {
  if (Injected(Kind::SyncDir)) return Noted(-1, dir);
  const int fd = ::open(dir[0] == 0 ? "." : dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A directory the user may write but not read cannot be opened to be
  // synced at all; its entries are written all the same.
  if (fd < 0) return Noted(errno == EACCES ? 0 : -1, dir);
  const int synced = RetryInterrupted([&] { return ::fsync(fd); });
  const int saved = errno;
  ::close(fd);
  errno = saved;
  // A file system that cannot sync a directory at all has the entry anyway.
  return Noted(synced == 0 || errno == EINVAL || errno == EROFS ? 0 : -1, dir);
}

int Rename(const char* from, const char* to) {
  if (Injected(Kind::Rename)) return Noted(-1, to);
  return Noted(::rename(from, to), to);
}

int RenameNew(const char* from, const char* to) {
  if (Injected(Kind::Rename)) return Noted(-1, to);
  if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL) return errno == EEXIST ? -1 : Noted(-1, to);  // a name taken is the caller's to handle
  // A file system without the flag: the name looked at just before.
  struct stat st;
  if (::lstat(to, &st) == 0) {
    errno = EEXIST;
    return -1;
  }
  return Noted(errno == ENOENT ? ::rename(from, to) : -1, to);
}

int Close(int fd) {
  if (Injected(Kind::Close)) {
    NotedFd(-1, fd);
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return -1;
  }
  // Linux frees the descriptor whatever close reports: never retried (and
  // its name is gone with it).
  return Noted(::close(fd), nullptr);
}

int Unlink(const char* path) {
  if (Injected(Kind::Unlink)) return -1;
  return ::unlink(path);
}

int UnlinkAt(int dirFd, const char* name) {
  if (Injected(Kind::Unlink)) return -1;
  return ::unlinkat(dirFd, name, 0);
}

int MakeDir(const char* path, mode_t mode) {
  if (Injected(Kind::MakeDir)) return Noted(-1, path);
  const int made = ::mkdir(path, mode);
  return made != 0 && errno == EEXIST ? made : Noted(made, path);  // a name taken is the caller's to handle
}

int RemoveDir(const char* path) {
  if (Injected(Kind::RemoveDir)) return -1;
  return ::rmdir(path);
}

int Lock(int fd, int operation) {
  if (Injected(Kind::Lock)) return -1;
  return RetryInterrupted([&] { return ::flock(fd, operation); });
}

int ChangeMode(int fd, mode_t mode) {
  if (Injected(Kind::Chmod)) return -1;
  return RetryInterrupted([&] { return ::fchmod(fd, mode); });
}

int ChangeOwner(int fd, uid_t owner, gid_t group) {
  if (Injected(Kind::Chown)) return -1;
  return RetryInterrupted([&] { return ::fchown(fd, owner, group); });
}

int SetTimes(int fd, const struct timespec times[2]) {
  if (Injected(Kind::SetTimes)) return -1;
  return ::futimens(fd, times);
}

}  // namespace calls

namespace fault {

void FailNth(calls::Kind kind, long n, int error, long times) {
  const auto k = static_cast<std::size_t>(kind);
  Seam& s = TheSeam();
  s.failAt[k] = n == 0 ? 0 : s.made[k] + n;
  s.failUntil[k] = n == 0 || times == 0 ? 0 : s.failAt[k] + times - 1;
  s.error[k] = error;
}

void CrashBeforeNth(long n) {
  Seam& s = TheSeam();
  s.crashAt = n == 0 ? 0 : s.all + n;
}

long CallsMade(calls::Kind kind) { return TheSeam().made[static_cast<std::size_t>(kind)]; }

long AllCallsMade() { return TheSeam().all; }

void Reset() {
  Seam& s = TheSeam();
  for (std::atomic<long>& made : s.made) made = 0;
  s.failAt = {};
  s.failUntil = {};
  s.error = {};
  s.all = 0;
  s.crashAt = 0;
}

const char* KindName(calls::Kind kind) {
  static constexpr const char* names[calls::KindCount] = {"open",   "list",  "read",  "write",   "fsync",
                                                          "rename", "dirfsync", "close", "unlink", "mkdir",
                                                          "rmdir",  "flock", "chmod", "chown", "utimens"};
  return names[static_cast<std::size_t>(kind)];
}

}  // namespace fault
}  // namespace platform
