// The account folder's lock: one flock per folder and process, counted.
#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>

#include "platform/file_calls.h"
#include "platform/file_diagnostics.h"
#include "platform/host_path.h"

namespace platform {
namespace {

// Counts this process's holds of each folder in one table keyed by device and inode, so two
// spellings of a folder meet in one entry. The first FolderLock of a folder takes the flock and
// leaves its descriptor in the table; later ones raise the count, and the destructor that brings
// it to zero closes the descriptor. The table has no mutex of its own.
struct Hold {
  int fd = -1;
  int count = 0;
};

using FolderId = std::pair<unsigned long long, unsigned long long>;

// The folders this process holds, by device and inode.
std::map<FolderId, Hold>& Holds() {
  static auto* holds = new std::map<FolderId, Hold>;
  return *holds;
}

// The folders that could not be locked (by identity and spelling: an
// identity alone may come back for another folder once one is removed),
// and whether the user was told.
using Unlocked = std::pair<FolderId, std::string>;
std::map<Unlocked, bool>& Unlockable() {
  static auto* unlockable = new std::map<Unlocked, bool>;
  return *unlockable;
}

}  // namespace

FolderLock::FolderLock(const std::string& dir) {
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  struct stat st;
  if (fd < 0 || ::fstat(fd, &st) != 0) {
    if (fd >= 0) ::close(fd);
    return;
  }
  device_ = st.st_dev;
  inode_ = st.st_ino;
  Hold& hold = Holds()[{device_, inode_}];
  if (hold.count > 0) {
    ::close(fd);
    ++hold.count;
    state_ = State::Held;
    return;
  }
  if (calls::Lock(fd, LOCK_EX | LOCK_NB) == 0) {
    hold.fd = fd;
    hold.count = 1;
    state_ = State::Held;
    return;
  }
  const int error = errno;
  ::close(fd);
  Holds().erase({device_, inode_});
  if (error == EWOULDBLOCK) {
    state_ = State::HeldElsewhere;
    return;
  }
  error_ = error;
  // Said on standard error the first time only: each command asks again.
  dir_ = dir;
  if (Unlockable().emplace(Unlocked{{device_, inode_}, dir_}, false).second) {
    std::fprintf(stderr, "%s: %s: the folder cannot be locked (%s); going on without its lock\n",
                 platform::DiagnosticName(), dir.empty() ? "." : dir.c_str(), std::strerror(error));
  }
}

bool FolderLock::ClaimNotice() const {
  if (state_ != State::Unavailable || error_ == 0) return false;
  bool& told = Unlockable()[{{device_, inode_}, dir_}];
  const bool first = !told;
  told = true;
  return first;
}

FolderLock::~FolderLock() {
  if (state_ != State::Held) return;
  auto it = Holds().find({device_, inode_});
  if (it == Holds().end() || --it->second.count > 0) return;
  ::close(it->second.fd);  // drops the lock
  Holds().erase(it);
}

std::unique_ptr<FolderLock> LockAccountFolder(const char* accountPath) {
  std::string given, name, dir;
  SplitHostPath(HostPathFromAnsi(accountPath == nullptr ? "" : accountPath), given, name);
  // Unless the lookup finds the folder, the spelling given is tried as it is.
  if (Resolve(given, dir) != Lookup::Found) dir = given;
  return std::make_unique<FolderLock>(dir);
}

}  // namespace platform
