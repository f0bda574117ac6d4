// Resolving the file a create replaces, and opening its staging file.
#include "platform/file_target.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/file_calls.h"
#include "platform/host_path.h"

namespace platform {
namespace {

constexpr int kMaxLinks = 40;  // as the kernel's own limit on a path's links
unsigned TempCounter = 0;

std::string Join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

bool Refuse(const std::string& path, int error, const char* why) {
  std::fprintf(stderr, "quillfen: %s: %s\n", path.c_str(), why);
  errno = error;
  return false;
}

// Follows a chain of symbolic links from path to the file it names.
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

// What the user set on the old file decides whether it may be replaced.
bool MayReplace(const std::string& path, const struct stat& st) {
  if (!S_ISREG(st.st_mode)) return Refuse(path, S_ISDIR(st.st_mode) ? EISDIR : EINVAL, "not a regular file");
  if (st.st_nlink > 1) return Refuse(path, EMLINK, "has other hard links; replacing it would split them");
  if ((st.st_mode & 0222) == 0) return Refuse(path, EACCES, "is read-only");
  if (::access(path.c_str(), W_OK) != 0) return Refuse(path, EACCES, "may not be written");
  return true;
}

}  // namespace

bool FindCreateTarget(const std::string& hostPath, CreateTarget& out) {
  std::string dir, name;
  SplitHostPath(hostPath, dir, name);
  if (name.empty() || name == "." || name == "..") return Refuse(hostPath, EINVAL, "is not a file name");
  std::string resolvedDir, entry;
  const Lookup dirFound = Resolve(dir, resolvedDir);
  if (dirFound != Lookup::Found) return Refuse(hostPath, dirFound == Lookup::Missing ? ENOENT : EIO, "no such directory");
  const Lookup nameFound = FindEntry(resolvedDir, name, entry);
  if (nameFound == Lookup::Ambiguous || nameFound == Lookup::Unlisted) return Refuse(hostPath, EIO, "cannot tell which file is meant");
  std::string target = Join(resolvedDir, entry);
  if (!FollowLinks(target)) return Refuse(hostPath, errno, std::strerror(errno));
  struct stat st;
  if (::lstat(target.c_str(), &st) == 0) {
    if (!MayReplace(target, st)) return false;
  } else if (errno != ENOENT) {
    return Refuse(target, errno, std::strerror(errno));
  }
  out.target = target;
  SplitHostPath(target, out.dir, out.name);
  return true;
}

int OpenStagingFile(const CreateTarget& target, std::string& tempPath) {
  struct stat old;
  const bool hasOld = ::stat(target.target.c_str(), &old) == 0;
  const mode_t mode = hasOld ? (old.st_mode & 07777) : 0666;
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempPath = Join(target.dir, "." + target.name + ".qf-" + std::to_string(::getpid()) + "-" + std::to_string(++TempCounter));
    // Created with no more rights than the old file has; the umask is then
    // undone for an existing file, so that the new one has its exact mode.
    const int fd = calls::Open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode & 0777);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return -1;
    const bool moded = !hasOld || ::fchmod(fd, mode) == 0;
    if (hasOld && ::geteuid() == 0 && (old.st_uid != 0 || old.st_gid != 0)) {
      if (::fchown(fd, old.st_uid, old.st_gid) != 0) { /* the owner's own save keeps it anyway */ }
    }
    if (moded) return fd;
    const int error = errno;
    calls::Close(fd);
    calls::Unlink(tempPath.c_str());
    errno = error;
    return -1;
  }
  errno = EEXIST;
  return -1;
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

std::string AbsoluteDir(const std::string& dir) {
  if (!dir.empty() && dir[0] == '/') return dir;
  char cwd[PATH_MAX];
  if (::getcwd(cwd, sizeof cwd) == nullptr) return dir;
  return dir.empty() ? std::string(cwd) : Join(cwd, dir);
}

}  // namespace platform
