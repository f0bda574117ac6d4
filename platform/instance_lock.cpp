// The single-instance lock file, in a directory checked to be the user's own.
#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/file_diagnostics.h"

namespace platform {
namespace {

std::string RuntimeDir() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime) return runtime;
  return "/tmp/quillfen-" + std::to_string(::getuid());
}

// The directory is the user's own and closed to everyone else; made so when
// it is missing. "" when so, else the reason.
std::string CheckDir(const std::string& dir) {
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return std::string("it cannot be made: ") + std::strerror(errno);
  struct stat st;
  if (::lstat(dir.c_str(), &st) != 0) return std::strerror(errno);
  if (S_ISLNK(st.st_mode)) return "it is a symbolic link";
  if (!S_ISDIR(st.st_mode)) return "it is not a folder";
  if (st.st_uid != ::getuid()) return "it belongs to another user";
  if ((st.st_mode & 077) != 0) return "other users may use it";
  return "";
}

}  // namespace

std::string InstanceLock::PathFor(const std::string& name) {
  std::string file;
  for (char c : name) file += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return RuntimeDir() + "/" + (file.empty() ? std::string("app") : file) + ".lock";
}

InstanceLock::InstanceLock(const std::string& name) {
  const std::string dir = RuntimeDir();
  const std::string path = PathFor(name);
  problem_ = CheckDir(dir);
  if (problem_.empty()) {
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ < 0 && errno == EEXIST) fd_ = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st;
    if (fd_ < 0) {
      problem_ = std::string("its lock file cannot be opened: ") + std::strerror(errno);
    } else if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid()) {
      problem_ = "its lock file is not a file of the user's own";
    }
  }
  if (!problem_.empty()) {
    // No lock to be had: this copy runs alone. The account folders' locks
    // still keep two writers of one account apart.
    problem_ = dir + ": " + problem_;
    std::fprintf(stderr, "%s: cannot tell whether Quillfen is already running, since %s; going on\n",
                 platform::DiagnosticName(), problem_.c_str());
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    return;
  }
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
