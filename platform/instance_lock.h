// The single-instance lock: a per-user lock file in the runtime directory,
// held with flock for the life of an application object. The kernel drops
// the lock when its process dies, so a stale file never blocks a start.
// The program and its companion command take the same lock, so that the
// command never writes an account the running program could save over
// (across environments, the account folder's lock does: folder_lock.h).
//
// The lock's directory is $XDG_RUNTIME_DIR, else /tmp/quillfen-UID, made
// with mode 0700; it is used only when lstat shows a directory (not a link)
// of the user's own that no one else may enter, and the lock file in it is
// opened without following a link. Anything else (a folder or link another
// user planted in /tmp) is not touched: the lock is then not taken, and
// Problem says why.
#pragma once

#include <string>

namespace platform {

class InstanceLock {
 public:
  explicit InstanceLock(const std::string& name);  // tries to take the lock
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // True when another holder (another process, or another application
  // object of this one) has the lock.
  bool HeldElsewhere() const { return heldElsewhere_; }
  // Why no lock could be had ("" when it was, or another holder has it).
  const std::string& Problem() const { return problem_; }
  // The lock file's path: $XDG_RUNTIME_DIR/<name>.lock, lower case.
  static std::string PathFor(const std::string& name);

 private:
  int fd_ = -1;
  bool heldElsewhere_ = false;
  std::string problem_;
};

}  // namespace platform
