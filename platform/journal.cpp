// The intent record of a file set: its text form and its carrying out.
#include "platform/journal.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

#include "platform/file_calls.h"
#include "platform/host_path.h"

namespace platform {
namespace {

constexpr const char* kHeader = "Quillfen journal 1";

// Names may hold any byte but '/' and NUL: the record escapes the bytes
// that would end a field or a line.
std::string Escape(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7F || c == '%') {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

bool Unescape(const std::string& text, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return false;
    const std::string hex = text.substr(i + 1, 2);
    char* end = nullptr;
    const long value = std::strtol(hex.c_str(), &end, 16);
    if (end != hex.c_str() + 2) return false;
    out += static_cast<char>(value);
    i += 2;
  }
  return true;
}

std::vector<std::string> Lines(const std::string& text, bool& endsWithNewline) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t nl = text.find('\n', start);
    if (nl == std::string::npos) {
      lines.push_back(text.substr(start));
      endsWithNewline = false;
      return lines;
    }
    lines.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  endsWithNewline = true;
  return lines;
}

bool Twice(bool (*step)(const std::string&, const std::string&), const std::string& a, const std::string& b) {
  return step(a, b) || step(a, b);
}

bool PutInPlace(const std::string& staged, const std::string& target) {
  struct stat st;
  if (::lstat(staged.c_str(), &st) != 0) return errno == ENOENT;  // renamed before an interruption
  return calls::Rename(staged.c_str(), target.c_str()) == 0;
}

bool SyncOne(const std::string& dir, const std::string&) { return calls::SyncDir(dir.c_str()) == 0; }

bool RemoveRecord(const std::string& path, const std::string&) {
  return calls::Unlink(path.c_str()) == 0 || errno == ENOENT;
}

std::string DirOf(const std::string& path) {
  std::string dir, name;
  SplitHostPath(path, dir, name);
  return dir;
}

}  // namespace

std::string FormatJournal(const Journal& journal) {
  std::string text = std::string(kHeader) + "\ncommand " + Escape(journal.command) + "\n";
  for (const auto& [staged, target] : journal.files) text += "file " + Escape(staged) + "\t" + Escape(target) + "\n";
  return text + "end " + std::to_string(journal.files.size()) + "\n";
}

bool ParseJournal(const std::string& text, Journal& journal) {
  journal = Journal{};
  bool endsWithNewline = false;
  const std::vector<std::string> lines = Lines(text, endsWithNewline);
  if (lines.empty() || lines[0] != kHeader) return false;
  bool whole = false;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.rfind("command ", 0) == 0) {
      if (!Unescape(line.substr(8), journal.command)) return false;
    } else if (line.rfind("file ", 0) == 0) {
      const std::size_t tab = line.find('\t');
      std::string staged, target;
      if (tab == std::string::npos || !Unescape(line.substr(5, tab - 5), staged) || !Unescape(line.substr(tab + 1), target))
        return false;
      journal.files.emplace_back(staged, target);
    } else if (line.rfind("end ", 0) == 0) {
      whole = i + 1 == lines.size() && endsWithNewline && line.substr(4) == std::to_string(journal.files.size());
    } else {
      return false;
    }
  }
  return whole;
}

bool ReadJournal(const std::string& path, Journal& journal, bool& whole) {
  whole = false;
  const int fd = calls::Open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  std::string text;
  char chunk[4096];
  ssize_t n = 0;
  while ((n = calls::Read(fd, chunk, sizeof chunk)) > 0) text.append(chunk, static_cast<std::size_t>(n));
  calls::Close(fd);
  if (n < 0) return false;
  whole = ParseJournal(text, journal);
  return true;
}

bool CarryOutJournal(const Journal& journal, const std::string& path) {
  std::set<std::string> dirs;
  bool placed = true;
  for (const auto& [staged, target] : journal.files) {
    placed = Twice(PutInPlace, staged, target) && placed;
    dirs.insert(DirOf(target));
  }
  if (!placed) return false;  // the record stays, to be carried out again
  bool synced = true;
  for (const std::string& dir : dirs) synced = Twice(SyncOne, dir, dir) && synced;
  if (!synced) return false;
  // A record left behind now only names files already in place.
  if (Twice(RemoveRecord, path, path)) Twice(SyncOne, DirOf(path), "");
  return true;
}

}  // namespace platform
