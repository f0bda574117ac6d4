// The system calls of the file layer, each kind through one place.
//
// Does: wrap open, the directory listing, read, write, fsync (of a file and
// of a directory), rename, close, unlink, the making and removing of a
// directory, the advisory locks of folders, and the setting of a written
// file's mode, owner and times, retrying EINTR; count each
// kind's calls; note the reason of each failing call that writes
// (write_failure.h); and, for tests, make the Nth call of a kind fail with a
// chosen errno, or kill the process just before the Nth call of any kind
// (a crash at that point).
// Does not: buffer, name or resolve anything (files.cpp and host_path.cpp
// do); every file-layer call that touches the disk's contents goes through
// here so the seam sees it.
#pragma once

#include <dirent.h>
#include <sys/types.h>
#include <time.h>

#include <cstddef>

namespace platform::calls {

enum class Kind { Open, List, Read, Write, Sync, Rename, SyncDir, Close, Unlink, MakeDir, RemoveDir, Lock,
                  Chmod, Chown, SetTimes };
inline constexpr int KindCount = 15;

int Open(const char* path, int flags, mode_t mode = 0);
// The directory listing: opening it and each entry read count as List.
// ReadDir returns nullptr at the end with errno 0, or on a failure with
// errno set.
DIR* OpenDir(const char* path);
dirent* ReadDir(DIR* dir);
void CloseDir(DIR* dir);
ssize_t Read(int fd, void* buffer, std::size_t count);
// pread: a read at an offset, leaving the file's position; a Read to the
// seam. May be called from several threads at once.
ssize_t ReadAt(int fd, void* buffer, std::size_t count, off_t offset);
ssize_t Write(int fd, const void* buffer, std::size_t count);
// Writes all count bytes, in as many Writes as it takes; false when one
// fails or writes nothing.
bool WriteAll(int fd, const char* bytes, std::size_t count);
int Sync(int fd);
// Opens the directory ("" for the current one) and syncs it.
int SyncDir(const char* dir);
int Rename(const char* from, const char* to);
// A rename that never replaces what is at to (EEXIST then); a Rename to the
// seam.
int RenameNew(const char* from, const char* to);
// The descriptor is closed even when the call reports a failure.
int Close(int fd);
int Unlink(const char* path);
// unlinkat of a name in the directory dirFd: an Unlink to the seam.
int UnlinkAt(int dirFd, const char* name);
int MakeDir(const char* path, mode_t mode);
int RemoveDir(const char* path);
// flock, for the locks of folders (an account's, a year's staging folder).
int Lock(int fd, int operation);
// fchmod, fchown and futimens of a descriptor being written.
int ChangeMode(int fd, mode_t mode);
int ChangeOwner(int fd, uid_t owner, gid_t group);
int SetTimes(int fd, const struct timespec times[2]);

}  // namespace platform::calls

namespace platform::fault {

// From now on, the nth call of kind (1 is the next one) fails with error,
// and the times - 1 calls after it too (times 0: every later call); the
// calls before and after go through. n = 0 clears it for that kind.
void FailNth(calls::Kind kind, long n, int error, long times = 1);
// Just before the nth call of any kind from now, the process kills itself
// with SIGKILL. n = 0 clears it.
void CrashBeforeNth(long n);
// Calls of kind made since the last Reset (failed ones included).
long CallsMade(calls::Kind kind);
long AllCallsMade();
// Clears every failure and crash point and the counters.
void Reset();
const char* KindName(calls::Kind kind);

}  // namespace platform::fault
