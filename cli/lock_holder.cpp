/*
 * Reads a process id from the lock file, looks up that process's name under /proc and words the
 * refusal to match.
 */
#include "cli/lock_holder.h"

#include <fcntl.h>
#include <unistd.h>


namespace {

// Up to size bytes of a file, opened without following a link at its end.
std::string ReadSmallFile(const std::string& path, std::size_t size) {
  // O_NONBLOCK keeps the open from waiting for a writer if the path is a FIFO.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return "";
  std::string text(size, '\0');
  const ssize_t n = ::read(fd, text.data(), size);
  ::close(fd);
  text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return text;
}

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

}  // namespace

bool LockHeldByCli(const std::string& lockPath) {
  const std::string pid = FirstLine(ReadSmallFile(lockPath, 16));
  // Only plain digits without a leading 0 go into the /proc path built below.
  if (pid.empty() || pid.size() > 10 || pid.find_first_not_of("0123456789") != std::string::npos || pid[0] == '0')
    return false;
  // The comm file ends in a newline, which FirstLine cuts off before the comparison.
  return FirstLine(ReadSmallFile("/proc/" + pid + "/comm", 32)) == "quillfen-cli";
}

std::string LockHeldText(const std::string& lockPath) {
  if (LockHeldByCli(lockPath))
    return "another quillfen-cli is working on an account; run this again once it is done. Nothing was changed.";
  return "Quillfen is running; close it first, since it would save its open month over the marks. Nothing was changed.";
}
