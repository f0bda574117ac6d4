// The lock on an account's folder: whoever writes an account's files holds
// it, and the program holds it for as long as it has an account open, so
// that the program, a second copy of it and the companion command meet on
// it whatever their environment (another runtime directory, another user
// name, a service with none). It is an advisory lock (flock) on the folder
// itself, so that every way of reaching the folder (a symbolic link, "..",
// another spelling) meets the same lock and no file is made for it; the
// kernel drops it when its process ends.
//
// Within one process the holds of a folder are counted: the open account's
// hold covers the commands that write it.
// Does not: keep a reader out (readers see whole files: every write is a
// rename), or lock anything on a file system without locks (NFS without its
// lock service: ENOLCK; EOPNOTSUPP). There the lock is Unavailable: the
// program goes on alone and tells the user once (ClaimNotice); the
// companion command does not write unless told to go on without it. A
// second mount of the same folder (a bind mount) meets the same lock: the
// kernel keeps flock on the inode, which both mounts share; two separate
// network mounts of one export do not share it, and are not covered.
#pragma once

#include <memory>
#include <string>

namespace platform {

class FolderLock {
 public:
  enum class State {
    Held,           // this process holds the folder
    HeldElsewhere,  // another process holds it
    Unavailable,    // the folder cannot be locked (or opened); no lock held
  };
  // dir: a host path of the folder ("" for the current one).
  explicit FolderLock(const std::string& dir);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  State state() const { return state_; }
  bool HeldElsewhere() const { return state_ == State::HeldElsewhere; }
  // Why an Unavailable folder could not be locked (an errno; 0 when the
  // folder could not even be opened).
  int error() const { return error_; }
  // True the first time in this process it is asked of an Unavailable
  // folder: whoever tells the user so, in a box, tells it once.
  bool ClaimNotice() const;

 private:
  State state_ = State::Unavailable;
  int error_ = 0;
  std::string dir_;  // as given, for an Unavailable folder
  unsigned long long device_ = 0, inode_ = 0;
};

// The lock of the folder of the account file at accountPath (the system's
// text; its directory found as the file layer finds it).
std::unique_ptr<FolderLock> LockAccountFolder(const char* accountPath);

}  // namespace platform
