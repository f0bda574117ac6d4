// The single-instance lock: a second application object sees the first;
// a lock left by a process that has died does not block a start; a live
// process's lock does.
#include <sys/file.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include "platform/instance_lock.h"
#include "tests/platform/window_fixtures.h"

namespace window_test {
namespace {

constexpr const char* kName = "QuillfenLockTest";

// A child process that takes the lock, reports, and holds it until told.
class LockHolder {
 public:
  LockHolder() {
    int ready[2], release[2];
    if (::pipe(ready) != 0 || ::pipe(release) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(release[1]);  // else the child would wait on its own write end
      int fd = ::open(platform::InstanceLock::PathFor(kName).c_str(), O_RDWR | O_CREAT, 0600);
      char ok = (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) ? '1' : '0';
      (void)!::write(ready[1], &ok, 1);
      char wait;
      (void)!::read(release[0], &wait, 1);
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    release_ = release[1];
    char ok = 0;
    locked_ = ::read(ready[0], &ok, 1) == 1 && ok == '1';
    ::close(ready[0]);
  }
  ~LockHolder() { End(); }
  bool Locked() const { return locked_; }
  // The holder dies (its lock file stays behind).
  void End() {
    if (pid_ <= 0) return;
    ::close(release_);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
  bool locked_ = false;
};

TEST(InstanceLock, SecondApplicationInTheSameProcessSeesTheFirst) {
  auto first = std::make_unique<Application>(kName);
  EXPECT_FALSE(first->PrevInstance);
  Application second(kName);
  EXPECT_TRUE(second.PrevInstance);
  first.reset();
  Application third(kName);
  EXPECT_FALSE(third.PrevInstance);
}

TEST(InstanceLock, LiveProcessBlocksAndItsDeathFreesTheLock) {
  LockHolder holder;
  ASSERT_TRUE(holder.Locked());
  {
    Application blocked(kName);
    EXPECT_TRUE(blocked.PrevInstance);
  }
  holder.End();
  ASSERT_EQ(::access(platform::InstanceLock::PathFor(kName).c_str(), F_OK), 0) << "the stale file stays";
  Application after(kName);
  EXPECT_FALSE(after.PrevInstance);
}

TEST(InstanceLock, LockFileIsPerUserRuntimeDirectoryAndName) {
  std::string path = platform::InstanceLock::PathFor("Quillfen");
  std::string runtime = ::getenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(path, runtime + "/quillfen.lock");
}

TEST(InstanceLock, StaleFileWithGarbageDoesNotBlock) {
  platform::test::WriteFileBytes(platform::InstanceLock::PathFor(kName), "99999999\n");
  Application app(kName);
  EXPECT_FALSE(app.PrevInstance);
}

}  // namespace
}  // namespace window_test
