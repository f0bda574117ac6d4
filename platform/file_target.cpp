// Resolving the file a create replaces, and opening its staging file.
#include "platform/file_target.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/file_calls.h"
#include "platform/file_diagnostics.h"
#include "platform/host_path.h"
#include "platform/write_failure.h"

namespace platform {
namespace {

constexpr int kMaxLinks = 40;  // as the kernel's own limit on a path's links
unsigned TempCounter = 0;

std::string Join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

// A name that cannot be told: no disk failure, so no reason for a message.
bool RefuseName(const std::string& path, int error, const char* why) {
  std::fprintf(stderr, "%s: %s: %s\n", platform::DiagnosticName(), path.c_str(), why);
  errno = error;
  return false;
}

// A file that may not be replaced: the reason is noted as a failed write's.
bool Refuse(const std::string& path, int error, const char* why) {
  platform::NoteWriteFailure(error, path.c_str());
  return RefuseName(path, error, why);
}

// What the user set on the old file decides whether it may be replaced.
bool MayReplace(const std::string& path, const struct stat& st) {
  if (!S_ISREG(st.st_mode)) return Refuse(path, S_ISDIR(st.st_mode) ? EISDIR : EINVAL, "not a regular file");
  if (st.st_nlink > 1) return Refuse(path, EMLINK, "has other hard links; replacing it would split them");
  if ((st.st_mode & 0222) == 0) return Refuse(path, EACCES, "is read-only");
  if (::access(path.c_str(), W_OK) != 0) return Refuse(path, EACCES, "may not be written");
  return true;
}

}  // namespace

bool FollowLinks(std::string& path) {
  for (int hop = 0; hop < kMaxLinks; ++hop) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;  // a dangling link names a new file
    if (!S_ISLNK(st.st_mode)) return true;
    char link[PATH_MAX];
    const ssize_t n = ::readlink(path.c_str(), link, sizeof link - 1);
    if (n < 0) return false;
    link[n] = 0;
    std::string dir, name;
    SplitHostPath(path, dir, name);
    path = link[0] == '/' ? std::string(link) : Join(dir, link);
  }
  errno = ELOOP;
  return false;
}

bool FindCreateTarget(const std::string& hostPath, CreateTarget& out) {
  std::string dir, name;
  SplitHostPath(hostPath, dir, name);
  if (name.empty() || name == "." || name == "..") return RefuseName(hostPath, EINVAL, "is not a file name");
  std::string resolvedDir, entry;
  const Lookup dirFound = Resolve(dir, resolvedDir);
  if (dirFound != Lookup::Found) return RefuseName(hostPath, dirFound == Lookup::Missing ? ENOENT : EIO, "no such directory");
  const Lookup nameFound = FindEntry(resolvedDir, name, entry);
  if (nameFound == Lookup::Ambiguous || nameFound == Lookup::Unlisted) return RefuseName(hostPath, EIO, "cannot tell which file is meant");
  std::string target = Join(resolvedDir, entry);
  if (!FollowLinks(target)) return Refuse(hostPath, errno, std::strerror(errno));
  struct stat st;
  if (::lstat(target.c_str(), &st) == 0) {
    if (!MayReplace(target, st)) return false;
  } else if (errno != ENOENT) {
    return Refuse(target, errno, std::strerror(errno));
  } else if (target != Join(resolvedDir, entry)) {
    // A link is followed only to a file that is there: one whose file is
    // missing would make a new file wherever it points.
    return Refuse(Join(resolvedDir, entry), ENOENT, "is a symbolic link to a file that is not there");
  }
  out.target = target;
  SplitHostPath(target, out.dir, out.name);
  out.entry = entry;
  out.entryDir = resolvedDir;
  return true;
}

// The writer's lock, on a second descriptor of the file: closing the
// written one (which reports its write errors) keeps the lock until the
// rename. A file system without locks leaves the file unlocked, which the
// clean-up then cannot tell from a live one and so keeps.
static bool LockStaging(StagingFile& out) {
  struct stat st;
  if (::fstat(out.fd, &st) != 0) return false;
  out.device = st.st_dev;
  out.inode = st.st_ino;
  if (::flock(out.fd, LOCK_EX | LOCK_NB) != 0) return errno != EWOULDBLOCK;
  out.lockFd = ::fcntl(out.fd, F_DUPFD_CLOEXEC, 0);
  return true;
}

bool OpenStagingFile(const CreateTarget& target, std::string& tempPath, StagingFile& out) {
  struct stat old;
  const bool hasOld = ::stat(target.target.c_str(), &old) == 0;
  const mode_t mode = hasOld ? (old.st_mode & 07777) : 0666;
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempPath = Join(target.dir, "." + target.name + ".qf-" + std::to_string(::getpid()) + "-" + std::to_string(++TempCounter));
    // Created with no more rights than the old file has; the umask is then
    // undone for an existing file, so that the new one has its exact mode.
    const int fd = calls::Open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode & 0777);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return false;
    out.fd = fd;
    bool ok = LockStaging(out) && (!hasOld || calls::ChangeMode(fd, mode) == 0);
    // The old file's group is kept where its owner may set it (a shared
    // folder's group); root keeps the owner as well.
    struct stat made;
    if (ok && hasOld && ::fstat(fd, &made) == 0 &&
        (made.st_gid != old.st_gid || (::geteuid() == 0 && made.st_uid != old.st_uid))) {
      const uid_t owner = ::geteuid() == 0 ? old.st_uid : static_cast<uid_t>(-1);
      if (calls::ChangeOwner(fd, owner, old.st_gid) == 0 && (mode & 06000) != 0) ok = calls::ChangeMode(fd, mode) == 0;
    }
    if (ok) return true;
    const int error = errno;
    if (out.lockFd >= 0) ::close(out.lockFd);
    calls::Close(fd);
    calls::Unlink(tempPath.c_str());
    out = StagingFile{};
    errno = error;
    return false;
  }
  errno = EEXIST;
  return false;
}

bool IsStagingName(const std::string& entry, long& pid) {
  if (entry.size() < 2 || entry[0] != '.') return false;
  const std::size_t mark = entry.rfind(".qf-");
  if (mark == std::string::npos || mark == 0) return false;
  const char* digits = entry.c_str() + mark + 4;
  char* end = nullptr;
  errno = 0;
  pid = std::strtol(digits, &end, 10);
  if (end == digits || *end != '-' || errno != 0 || pid <= 0) return false;
  const char* counter = end + 1;
  if (*counter == 0) return false;
  for (const char* c = counter; *c != 0; ++c)
    if (*c < '0' || *c > '9') return false;
  return true;
}

bool IsStagingNameOf(const std::string& entry, const std::string& targetName) {
  long pid = 0;
  const std::string prefix = "." + targetName + ".qf-";
  // The last ".qf-" of the entry is the one after the target's name.
  return !targetName.empty() && entry.compare(0, prefix.size(), prefix) == 0 && IsStagingName(entry, pid) &&
         entry.rfind(".qf-") == prefix.size() - 4;
}

StagingState StagingFileState(const std::string& path, dev_t& device, ino_t& inode) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? StagingState::Missing : StagingState::Unknown;
  struct stat st;
  StagingState state = StagingState::Unknown;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    device = st.st_dev;
    inode = st.st_ino;
    if (::flock(fd, LOCK_SH | LOCK_NB) == 0) state = StagingState::Stale;
    else if (errno == EWOULDBLOCK) state = StagingState::Live;
  }
  ::close(fd);  // drops the probe's own lock
  return state;
}

std::string AbsoluteDir(const std::string& dir) {
  if (!dir.empty() && dir[0] == '/') return dir;
  char cwd[PATH_MAX];
  if (::getcwd(cwd, sizeof cwd) == nullptr) return dir;
  return dir.empty() ? std::string(cwd) : Join(cwd, dir);
}

}  // namespace platform
