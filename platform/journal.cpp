// The intent record of a file set: its text form and the checksum of what
// each staged file holds.
#include "platform/journal.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cinttypes>
#include <cstdio>
#include <cerrno>
#include <cstdlib>

#include "platform/file_calls.h"

namespace platform {
namespace {

constexpr const char* kHeader = "Quillfen journal 2";
// A set has fifteen files at most; anything near this is not a record of ours.
constexpr std::size_t kLargestRecord = 64 * 1024;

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
    if (end != hex.c_str() + 2 || value == 0) return false;
    out += static_cast<char>(value);
    i += 2;
  }
  return true;
}

bool Number(const std::string& text, int base, std::uint64_t& value) {
  if (text.empty() || text.size() > 20) return false;
  for (char c : text)
    if (!(c >= '0' && c <= '9') && !(base == 16 && c >= 'a' && c <= 'f')) return false;
  char* end = nullptr;
  value = std::strtoull(text.c_str(), &end, base);
  return *end == 0;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
    fields.push_back(line.substr(start, tab - start));
  fields.push_back(line.substr(start));
  return fields;
}

bool ParseFileLine(const std::string& line, JournalFile& file) {
  const std::vector<std::string> f = Fields(line);
  return f.size() == 4 && Unescape(f[0], file.staged) && Unescape(f[1], file.target) &&
         Number(f[2], 10, file.content.size) && f[3].size() == 16 && Number(f[3], 16, file.content.hash);
}

}  // namespace

void ContentSum::Add(const void* bytes, std::size_t count) {
  const unsigned char* p = static_cast<const unsigned char*>(bytes);
  std::uint64_t h = hash;
  for (std::size_t i = 0; i < count; ++i) h = (h ^ p[i]) * 1099511628211ull;
  hash = h;
  size += count;
}

std::string FormatJournal(const Journal& journal) {
  std::string text = std::string(kHeader) + "\ncommand " + Escape(journal.command) + "\n";
  for (const JournalFile& file : journal.files) {
    char sum[48];
    std::snprintf(sum, sizeof sum, "\t%" PRIu64 "\t%016" PRIx64, file.content.size, file.content.hash);
    text += "file " + Escape(file.staged) + "\t" + Escape(file.target) + sum + "\n";
  }
  return text + "end " + std::to_string(journal.files.size()) + "\n";
}

JournalText ParseJournal(const std::string& text, Journal& journal) {
  journal = Journal{};
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
    lines.push_back(text.substr(start, nl - start));
  const bool cutInLine = start < text.size();  // a last line without its line end
  if (lines.empty() || lines[0] != kHeader) return JournalText::Garbage;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (i == 1) {
      if (line.rfind("command ", 0) != 0 || !Unescape(line.substr(8), journal.command)) return JournalText::Garbage;
    } else if (line.rfind("file ", 0) == 0) {
      JournalFile file;
      if (!ParseFileLine(line.substr(5), file)) return JournalText::Garbage;
      journal.files.push_back(file);
    } else if (line.rfind("end ", 0) == 0) {
      const bool counts = line.substr(4) == std::to_string(journal.files.size());
      return counts && i + 1 == lines.size() && !cutInLine ? JournalText::Whole : JournalText::Garbage;
    } else {
      return JournalText::Garbage;
    }
  }
  return lines.size() >= 2 ? JournalText::CutShort : JournalText::Garbage;
}

bool ReadJournal(const std::string& path, Journal& journal, JournalText& text) {
  text = JournalText::Garbage;
  // The record is ours only as a plain file: a link in its place is not followed.
  const int fd = calls::Open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return errno == ELOOP;  // a link: read as garbage, never followed
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > static_cast<off_t>(kLargestRecord)) {
    calls::Close(fd);
    return true;  // not a plain file, or larger than any record: garbage, unread
  }
  std::string bytes;
  char chunk[4096];
  ssize_t n = 0;
  while (bytes.size() <= kLargestRecord && (n = calls::Read(fd, chunk, sizeof chunk)) > 0)
    bytes.append(chunk, static_cast<std::size_t>(n));
  calls::Close(fd);
  if (n < 0) return false;
  text = bytes.size() > kLargestRecord ? JournalText::Garbage : ParseJournal(bytes, journal);
  return true;
}

}  // namespace platform
