// The single-instance lock: a per-user lock file in the runtime directory,
// held with flock for the life of an application object. The kernel drops
// the lock when its process dies, so a stale file never blocks a start.
// The program and its companion command take the same lock, so that the
// command never writes an account the running program could save over.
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
  // The lock file's path: $XDG_RUNTIME_DIR/<name>.lock, lower case.
  static std::string PathFor(const std::string& name);

 private:
  int fd_ = -1;
  bool heldElsewhere_ = false;
};

}  // namespace platform
