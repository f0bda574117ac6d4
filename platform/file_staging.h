// The file layer's staged creates, for the file set: a file written through
// an ordinary handle whose close makes it durable beside its target but
// does not put it in place.
#pragma once

#include <sys/types.h>

#include <string>

#include "platform/journal.h"
#include "platform/wintypes.h"

namespace platform {

struct StagedFile {
  std::string staged;  // host path of the finished temporary file
  std::string target;  // host path it replaces (symbolic links followed)
  std::string dir;     // the target's directory
  std::string entry;   // the name the create was given, as it stands in its own directory
  std::string entryDir;  // that directory, as resolved
  ContentSum content;  // the bytes written
  dev_t device = 0;    // the staged file, told apart from any other by these
  ino_t inode = 0;
  int lockFd = -1;     // holds the staged file's lock until it is renamed or removed
  bool complete = false;  // written, flushed and fsynced without an error

  StagedFile() = default;
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;
  ~StagedFile() { ReleaseLock(); }
  void ReleaseLock();
};

// Opens hostPath (the host's spelling) for writing as _lcreat does, into a staging file; sink
// receives the paths now and complete at a good close. sink must outlive
// the handle. HFILE_ERROR when the target may not be replaced.
HFILE CreateStaged(const std::string& hostPath, StagedFile* sink);

}  // namespace platform
