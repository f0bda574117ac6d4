// The last failed write's reason: one errno and path, set from the main
// thread's writes and the folder copy's workers alike (under a mutex).
#include "platform/write_failure.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/file_diagnostics.h"

namespace platform {
namespace {

// Writers leave a failure in one shared slot, where a newer one overwrites it, until a message
// takes it and empties the slot. Guard covers each access to Last. Wording and output to standard
// error work on a taken copy, after the lock is released.
std::mutex Guard;
WriteFailure Last;

}  // namespace

void NoteWriteFailure(int error, const char* path) {
  // A zero errno leaves an earlier failure in place.
  if (error == 0) return;
  std::lock_guard<std::mutex> hold(Guard);
  Last.error = error;
  Last.path = path != nullptr ? path : "";
}

WriteFailure TakeWriteFailure() {
  std::lock_guard<std::mutex> hold(Guard);
  WriteFailure taken = std::move(Last);
  // The move copies the error number, so without this reset the same failure would be reported
  // again.
  Last = WriteFailure{};
  return taken;
}

void ForgetWriteFailure() { TakeWriteFailure(); }

std::string WriteFailureReason(int error) {
  switch (error) {
    case ENOSPC:
      return "no space left on the disk";
    case EDQUOT:
      return "the disk quota is exceeded";
    case EROFS:
      return "the disk is read-only";
    case EACCES:
    case EPERM:
      return "permission denied";
    case EIO:
      return "the disk reported an input/output error";
    case EFBIG:
      return "the file is too large";
    case EMLINK:
      return "the file has other hard links";
    case EISDIR:
      return "a folder has the file's name";
    default: {
      std::string text = std::strerror(error);
      // Only an ASCII capital is lowered, to match the fixed reasons above: "Invalid argument"
      // becomes "invalid argument".
      if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] - 'A' + 'a');
      return text;
    }
  }
}

std::string WithWriteFailureReason(const char* text) {
  const WriteFailure failure = TakeWriteFailure();
  if (failure.error == 0) return text;
  const std::string reason = WriteFailureReason(failure.error);
  if (failure.path.empty())
    std::fprintf(stderr, "%s: cannot write: %s\n", DiagnosticName(), reason.c_str());
  else
    std::fprintf(stderr, "%s: cannot write %s: %s\n", DiagnosticName(), failure.path.c_str(), reason.c_str());
  // The path stays out of the message: after EACCES, "File save error!" gains just the line
  // "permission denied".
  return std::string(text) + "\n" + reason;
}

}  // namespace platform
