// Where a created file's bytes go, and the temporary file they are staged in.
//
// Does: find the file a create replaces (the name resolved without regard to
// case, then through symbolic links to the file they name, which must be
// there: a link never makes a new file), refuse what must not be replaced (a directory, a FIFO or device, a hard-linked file, a file
// with no write bit or that the user may not write), and open a temporary
// file beside it with the old file's mode (or the default for a new file),
// locked for as long as its writer may still put it in place; and tell such
// a file's writer is gone by that lock (never by a process number, which
// another PID namespace does not share).
// Does not: write, sync or rename anything (files.cpp and file_set.cpp do).
#pragma once

#include <sys/types.h>

#include <string>

namespace platform {

struct CreateTarget {
  std::string target;  // host path the finished file is renamed to
  std::string dir;     // its directory ("" for the current one)
  std::string name;    // its last component
  std::string entry;     // the name asked for, as it stands in its directory (before links)
  std::string entryDir;  // that directory, resolved
};

// A temporary file as it was opened: its lock (a second descriptor of the
// same open file, so that closing the written one keeps it) and identity.
struct StagingFile {
  int fd = -1;      // for writing
  int lockFd = -1;  // holds the lock; -1 where the file system has no locks
  dev_t device = 0;
  ino_t inode = 0;
};

// Resolves the file that creating path (a host path) replaces; false with
// errno set (and the reason on standard error) when it may not be replaced.
bool FindCreateTarget(const std::string& hostPath, CreateTarget& out);

// Opens a new temporary file beside the target with the mode it must have,
// and locks it; its path in tempPath. False with errno set on failure
// (nothing left behind).
bool OpenStagingFile(const CreateTarget& target, std::string& tempPath, StagingFile& out);

// Our temporary files are "." + name + ".qf-" + pid + "-" + counter; true
// for such a name, with the pid that made it.
bool IsStagingName(const std::string& entry, long& pid);
// True when entry is the staging name of a file named targetName.
bool IsStagingNameOf(const std::string& entry, const std::string& targetName);

// Whether anyone may still be writing the temporary file at path: Stale
// when it is a regular file (not a link) whose lock nobody holds, with its
// identity; Live while its writer holds it; Unknown when that cannot be
// told (it is then kept).
enum class StagingState { Stale, Live, Unknown, Missing };
StagingState StagingFileState(const std::string& path, dev_t& device, ino_t& inode);

// Follows a chain of symbolic links from path to the file it names (a
// dangling link names a new file); false with errno set when it cannot.
bool FollowLinks(std::string& path);

// The directory as an absolute host path ("" is the current directory).
std::string AbsoluteDir(const std::string& dir);

}  // namespace platform
