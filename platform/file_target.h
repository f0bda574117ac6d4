// Where a created file's bytes go, and the temporary file they are staged in.
//
// Does: find the file a create replaces (the name resolved without regard to
// case, then through symbolic links to the file they name), refuse what must
// not be replaced (a directory, a FIFO or device, a hard-linked file, a file
// with no write bit or that the user may not write), and open a temporary
// file beside it with the old file's mode (or the default for a new file).
// Does not: write, sync or rename anything (files.cpp and file_set.cpp do).
#pragma once

#include <string>

namespace platform {

struct CreateTarget {
  std::string target;  // host path the finished file is renamed to
  std::string dir;     // its directory ("" for the current one)
  std::string name;    // its last component
};

// Resolves the file that creating path (a host path) replaces; false with
// errno set (and the reason on standard error) when it may not be replaced.
bool FindCreateTarget(const std::string& hostPath, CreateTarget& out);

// Opens a new temporary file beside the target with the mode it must have;
// its path in tempPath. -1 with errno set on failure (nothing left behind).
int OpenStagingFile(const CreateTarget& target, std::string& tempPath);

// Our temporary files are "." + name + ".qf-" + pid + "-" + counter; true
// for such a name, with the pid that made it.
bool IsStagingName(const std::string& entry, long& pid);

// The directory as an absolute host path ("" is the current directory).
std::string AbsoluteDir(const std::string& dir);

}  // namespace platform
