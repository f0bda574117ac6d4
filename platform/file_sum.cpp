// The sum of a file's bytes, and a file put away into a folder beside it.
#include "platform/file_sum.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/file_calls.h"
#include "platform/host_path.h"

namespace platform {

bool StampOfHostFile(const std::string& hostPath, FileStamp& stamp) {
  struct stat st;
  if (::stat(hostPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  stamp.Device = static_cast<std::uint64_t>(st.st_dev);
  stamp.Inode = static_cast<std::uint64_t>(st.st_ino);
  stamp.Size = static_cast<std::uint64_t>(st.st_size);  // compared by the caller with what it knows of the bytes
  // Whole seconds are scaled to nanoseconds before the fraction is added, so 5 s and 20 ns give
  // 5000000020, and two writes within one second can still differ.
  stamp.ModifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return true;
}

bool StampOfFile(const char* path, FileStamp& stamp) {
  // The exact spelling wins the lookup: only a name that is not there so
  // is looked up without regard to case.
  const std::string exact = HostPathFromAnsi(path);
  if (StampOfHostFile(exact, stamp)) return true;
  std::string host;
  // When Resolve returns the same spelling, the stamp just failed for it, so it is not tried
  // again.
  return Resolve(exact, host) == Lookup::Found && host != exact && StampOfHostFile(host, stamp);
}

SumOutcome SumOfFile(const char* path, ContentSum& sum) {
  // Cleared first, so a reused sum starts afresh. After a read that fails midway it holds only the
  // bytes before the failure, so it counts only with Summed.
  sum = ContentSum{};
  std::string host;
  const Lookup found = Resolve(HostPathFromAnsi(path), host);
  if (found == Lookup::Missing) return SumOutcome::Missing;
  if (found != Lookup::Found) return SumOutcome::Unreadable;
  // Without O_NONBLOCK, opening a FIFO that has no writer would hang here, before the check below
  // could refuse it.
  const int fd = calls::Open(host.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  // The file can vanish between the lookup and the open, which is still Missing.
  if (fd < 0) return errno == ENOENT ? SumOutcome::Missing : errno == EACCES ? SumOutcome::Refused : SumOutcome::Unreadable;
  struct stat st;
  if (::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) {
    calls::Close(fd);
    return SumOutcome::Refused;
  }
  bool ok = true;
  std::vector<char> buffer(1 << 16);
  while (ok) {
    const ssize_t got = calls::Read(fd, buffer.data(), buffer.size());
    if (got < 0) ok = false;
    // Zero is the end of the file and leaves ok true, so an empty file is Summed.
    if (got <= 0) break;
    sum.Add(buffer.data(), static_cast<std::size_t>(got));
  }
  calls::Close(fd);
  return ok ? SumOutcome::Summed : SumOutcome::Unreadable;
}

namespace {

// For n = 2, "a.b.txt" becomes "a.b (2).txt", while "notes" and ".notes" take the mark at the end.
std::string Numbered(const std::string& name, int n) {
  if (n == 1) return name;
  const std::size_t point = name.rfind('.');
  const std::string mark = " (" + std::to_string(n) + ")";
  return point == std::string::npos || point == 0 ? name + mark : name.substr(0, point) + mark + name.substr(point);
}

}  // namespace

bool PutFileAway(const std::string& dir, const std::string& name, const std::string& folder, std::string& moved) {
  const std::string hostDir = HostPathFromAnsi(dir);
  const auto in = [&](const std::string& entry) { return hostDir.empty() ? entry : hostDir + "/" + entry; };
  const std::string from = in(HostPathFromAnsi(name));
  const std::string to = in(HostPathFromAnsi(folder));
  // A folder that is already there will do, but EEXIST also comes for a file or a link, hence the
  // lstat.
  if (calls::MakeDir(to.c_str(), 0777) != 0 && errno != EEXIST) return false;
  struct stat st;
  if (::lstat(to.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;  // a link or a file there: not ours to use
  for (int n = 1; n < 1000; ++n) {
    const std::string target = to + "/" + Numbered(HostPathFromAnsi(name), n);
    if (calls::RenameNew(from.c_str(), target.c_str()) == 0) {
      calls::SyncDir(to.c_str());
      calls::SyncDir(hostDir.c_str());
      moved = AnsiFromHostPath(target);
      return true;
    }
    // Only a taken name is worth another number; any other error ends the search.
    if (errno != EEXIST) return false;
  }
  // All 999 names were taken, and the file stays where it was.
  return false;
}

}  // namespace platform
