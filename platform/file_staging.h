// The file layer's staged creates, for the file set: a file written through
// an ordinary handle whose close makes it durable beside its target but
// does not put it in place.
#pragma once

#include <string>

#include "platform/wintypes.h"

namespace platform {

struct StagedFile {
  std::string staged;  // host path of the finished temporary file
  std::string target;  // host path it replaces
  std::string dir;     // the target's directory
  bool complete = false;  // written, flushed and fsynced without an error
};

// Opens hostPath (the host's spelling) for writing as _lcreat does, into a staging file; sink
// receives the paths now and complete at a good close. sink must outlive
// the handle. HFILE_ERROR when the target may not be replaced.
HFILE CreateStaged(const std::string& hostPath, StagedFile* sink);

}  // namespace platform
