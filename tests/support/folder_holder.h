// Another process with an account's folder held, as a program holds it
// while an account of that folder is open (or the companion command while
// it writes), for tests of what meets that lock.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/folder_lock.h"

namespace qftest {

class FolderHolder {
 public:
  explicit FolderHolder(const std::string& dir) {
    int ready[2], release[2];
    if (::pipe(ready) != 0 || ::pipe(release) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(release[1]);
      platform::FolderLock lock(dir);
      const char ok = lock.state() == platform::FolderLock::State::Held ? '1' : '0';
      (void)!::write(ready[1], &ok, 1);
      char wait;
      (void)!::read(release[0], &wait, 1);
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    release_ = release[1];
    char ok = 0;
    held_ = ::read(ready[0], &ok, 1) == 1 && ok == '1';
    ::close(ready[0]);
  }
  FolderHolder(const FolderHolder&) = delete;
  FolderHolder& operator=(const FolderHolder&) = delete;
  // Lets go of the folder and waits for the holder to end.
  ~FolderHolder() {
    if (pid_ <= 0) return;
    ::close(release_);
    ::waitpid(pid_, nullptr, 0);
  }
  bool Held() const { return held_; }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
  bool held_ = false;
};

// Whether a writer of another process would find the folder taken: its
// lock is tried on a description of the folder's own, as another process
// has, and let go at once.
inline bool FolderTakenForAWriter(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool taken = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return taken;
}

}  // namespace qftest
