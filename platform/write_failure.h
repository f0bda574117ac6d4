// Why the last write of the file layer failed, for the message that reports
// it.
//
// Does: keep the errno (and the file, where known) of the last call that
// writes to the disk and failed: an open for writing, a write, an fsync, a
// rename, a directory's sync or making, a close; or a file the layer
// refused to replace. Gives the reason in words ("no space left on the
// disk"), and the designed message with the reason as its second line.
// Does not: show a message, or keep more than the last failure. Reads keep
// their reasons apart (the readers tell a read error on the handle).
#pragma once

#include <string>

namespace platform {

struct WriteFailure {
  int error = 0;     // 0: no write failed since the last Take
  std::string path;  // the file or folder (the system's text), "" when not known
};

// The file layer notes each failure; path may be null.
void NoteWriteFailure(int error, const char* path);
// The failure noted since the last Take, and forgets it: a message reports
// a failure once, and a later message never gives an old reason.
WriteFailure TakeWriteFailure();
// Forgets a failure a step worked around (a step tried again that then
// succeeded).
void ForgetWriteFailure();

// The reason in words, as a message's second line: "no space left on the
// disk", "the disk quota is exceeded", "the disk is read-only", "permission
// denied", else the system's text for the error.
std::string WriteFailureReason(int error);

// A message's text for a failed write: text, then a second line with the
// reason of the failure noted since the last Take, which is also written
// to standard error with the file it struck ("quillfen: cannot write
// PATH: reason"). text alone when no write failed.
std::string WithWriteFailureReason(const char* text);

}  // namespace platform
