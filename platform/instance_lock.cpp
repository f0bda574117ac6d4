#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace platform {

std::string InstanceLock::PathFor(const std::string& name) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string dir;
  if (runtime && *runtime) {
    dir = runtime;
  } else {
    dir = "/tmp/quillfen-" + std::to_string(::getuid());
    ::mkdir(dir.c_str(), 0700);
  }
  std::string file;
  for (char c : name) file += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return dir + "/" + (file.empty() ? std::string("app") : file) + ".lock";
}

InstanceLock::InstanceLock(const std::string& name) {
  std::string path = PathFor(name);
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd_ < 0) return;  // no lock to be had: this copy runs alone
  if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
    // Note who holds it, for a person looking at the file.
    std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd_, 0) == 0) {
      ssize_t written = ::pwrite(fd_, pid.data(), pid.size(), 0);
      (void)written;
    }
    return;
  }
  heldElsewhere_ = errno == EWOULDBLOCK;
  ::close(fd_);
  fd_ = -1;
}

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) ::close(fd_);  // closing drops the lock
}

}  // namespace platform
