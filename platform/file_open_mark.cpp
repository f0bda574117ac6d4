// The open mark beside an open account.
#include "platform/file_open_mark.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

#include "platform/file_calls.h"
#include "platform/host_path.h"

namespace platform {
namespace {

// ParseOpenMark compares this line whole, so a mark written under another heading reads as no mark
// at all.
constexpr const char* kHeading = "quillfen open mark 1";
constexpr std::size_t kMarkLimit = 4096;  // a mark is a few lines; anything longer is not one

// Reader and writer both get the path here, so they agree on it. For /a/BOOK.QFN it gives
// /a/.BOOK.QFN.qf-open. A folder or entry that is not found keeps the spelling given.
std::string MarkPath(const char* accountPath) {
  std::string dir, name, resolved;
  SplitHostPath(HostPathFromAnsi(accountPath), dir, name);
  if (Resolve(dir, resolved) == Lookup::Found) dir = resolved;
  // The account file's name as it stands on disk, so both machines meet one mark.
  std::string entry;
  if (FindEntry(dir, name, entry) == Lookup::Found) name = entry;
  return (dir.empty() ? "" : dir + "/") + "." + name + kOpenMarkSuffix;
}

// Empty where the file cannot be read. Two empty ids compare equal, which leaves the decision in
// ReadOpenMark to the process id.
std::string BootId() {
  std::ifstream in("/proc/sys/kernel/random/boot_id");
  std::string id;
  std::getline(in, id);
  return id;
}

std::string HostName() {
  char name[256] = {};
  // The last byte is held back and stays zero, so a name cut to fit is still terminated.
  if (::gethostname(name, sizeof name - 1) != 0) return "";
  return name;
}

std::string UserName() {
  if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_name != nullptr) return pw->pw_name;
  const char* user = std::getenv("USER");
  return user != nullptr ? user : "";
}

bool ReadMark(const std::string& path, std::string& text) {
  // O_NONBLOCK keeps a pipe under this name from stalling the open, and O_NOFOLLOW makes a link
  // fail.
  const int fd = calls::Open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  // One byte more than the limit: 4096 bytes are accepted, while a 4097th ends the loop and makes
  // the result false.
  char buffer[kMarkLimit + 1];
  std::size_t got = 0;
  while (got <= kMarkLimit) {
    const ssize_t n = calls::Read(fd, buffer + got, sizeof buffer - got);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  calls::Close(fd);
  text.assign(buffer, got);
  return got <= kMarkLimit;
}

// One word-free line "key value".
bool Field(std::istringstream& lines, const char* key, std::string& value) {
  std::string line;
  if (!std::getline(lines, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  // The space belongs to the prefix, so "boot " with nothing after it is a valid empty value.
  const std::string prefix = std::string(key) + " ";
  if (line.compare(0, prefix.size(), prefix) != 0) return false;
  value = line.substr(prefix.size());
  return true;
}

}  // namespace

std::string FormatOpenMark(const OpenMarkText& mark) {
  return std::string(kHeading) + "\nuser " + mark.User + "\nhost " + mark.Host + "\nsince " +
         std::to_string(mark.Since) + "\npid " + std::to_string(mark.Pid) + "\nboot " + mark.Boot + "\n";
}

// Fields must come in the order FormatOpenMark writes them. The caller's mark is assigned only
// once everything has parsed, so a failure leaves it untouched.
bool ParseOpenMark(const std::string& text, OpenMarkText& mark) {
  std::istringstream lines(text);
  std::string heading, since, pid;
  OpenMarkText read;
  if (!std::getline(lines, heading) || heading != kHeading || !Field(lines, "user", read.User) ||
      !Field(lines, "host", read.Host) || !Field(lines, "since", since) || !Field(lines, "pid", pid) ||
      !Field(lines, "boot", read.Boot))
    return false;
  char* end = nullptr;
  read.Since = std::strtoll(since.c_str(), &end, 10);
  if (since.empty() || *end != 0) return false;
  read.Pid = std::strtol(pid.c_str(), &end, 10);
  // Zero and negative ids mean process groups to kill(), so they must not reach the test in
  // ReadOpenMark.
  if (pid.empty() || *end != 0 || read.Pid <= 0) return false;
  mark = read;
  return true;
}

OpenMarkText OwnOpenMark() {
  return {UserName(), HostName(), BootId(), static_cast<long>(::getpid()), static_cast<std::int64_t>(std::time(nullptr))};
}

OpenMarkState ReadOpenMark(const char* accountPath, OpenMarkText& mark) {
  std::string text;
  if (!ReadMark(MarkPath(accountPath), text) || !ParseOpenMark(text, mark)) return OpenMarkState::None;
  const OpenMarkText own = OwnOpenMark();
  // The host is compared first because a boot id and a process id mean something only on the
  // machine that wrote them.
  if (mark.Host != own.Host) return OpenMarkState::Live;
  if (mark.Boot != own.Boot || mark.Pid == own.Pid) return OpenMarkState::Stale;
  // Signal 0 sends nothing and only tests that the process exists. EPERM means it exists but
  // belongs to another user, so it counts as live.
  return ::kill(static_cast<pid_t>(mark.Pid), 0) == 0 || errno == EPERM ? OpenMarkState::Live : OpenMarkState::Stale;
}

std::string OpenMarkTime(std::int64_t since) {
  const std::time_t then = static_cast<std::time_t>(since), now = std::time(nullptr);
  std::tm at{}, today{};
  localtime_r(&then, &at);
  localtime_r(&now, &today);
  char text[32];
  // The day of the year repeats annually, so the year must match too.
  const bool sameDay = at.tm_year == today.tm_year && at.tm_yday == today.tm_yday;
  std::strftime(text, sizeof text, sameDay ? "%H:%M" : "%Y-%m-%d %H:%M", &at);
  return text;
}

OpenMark::OpenMark(const char* accountPath) : path_(MarkPath(accountPath)), mine_(OwnOpenMark()) {
  // Replaced whole: a mark that cannot be written only leaves the other
  // machine unwarned.
  const std::string text = FormatOpenMark(mine_);
  const int fd = calls::Open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return;
  calls::WriteAll(fd, text.data(), text.size());
  calls::Close(fd);
}

OpenMark::~OpenMark() {
  std::string text;
  OpenMarkText now;
  // Compared with the values saved at construction, since a fresh OwnOpenMark would carry a later
  // time. The time also tells apart two marks written under the same process id in different
  // seconds.
  if (ReadMark(path_, text) && ParseOpenMark(text, now) && now.Host == mine_.Host && now.Pid == mine_.Pid &&
      now.Since == mine_.Since)
    calls::Unlink(path_.c_str());
}

}  // namespace platform
