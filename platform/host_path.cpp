// Host paths and the search for names without regard to case.
#include "platform/host_path.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/case_fold.h"
#include "platform/file_calls.h"
#include "platform/file_diagnostics.h"

namespace platform {
namespace {

// Code page 1252's characters 0x80 to 0x9F; the five it leaves undefined
// keep their C1 control code points.
constexpr char16_t kHighCodes[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t CodePointOf(unsigned char c) {
  // Only 0x80 to 0x9F need the table, as 0x80 gives U+20AC; every other byte is its own code
  // point.
  if (c >= 0x80 && c < 0xA0) return kHighCodes[c - 0x80];
  return c;
}

// Writes at most three bytes, enough for code points up to U+FFFF and so for all that CodePointOf
// returns. U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The inverse of CodePointOf. A code point from U+0080 to U+009F passes only if the table holds
// it, so U+0081 gives 0x81 but U+0085 gives '?'.
char AnsiOf(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  for (int i = 0; i < 32; ++i) {
    if (kHighCodes[i] == cp) return static_cast<char>(0x80 + i);
  }
  return '?';
}

// Decodes one UTF-8 sequence at text[i]; a malformed byte decodes as
// U+FFFD and is skipped alone.
char32_t DecodeUtf8(std::string_view text, std::size_t& i) {
  const unsigned char lead = static_cast<unsigned char>(text[i]);
  // The lead byte's high bits tell how many bytes follow: 110 one, 1110 two, 11110 three. A stray
  // continuation byte gives -1.
  const int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
  if (extra == 0) {
    ++i;
    return lead;
  }
  // A sequence cut off by the end of the text counts as malformed: with E2 82 alone, 0 + 2 >= 2.
  if (extra < 0 || i + extra >= text.size()) {
    ++i;
    return 0xFFFD;
  }
  // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for one, two or three following
  // bytes.
  char32_t cp = lead & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    const unsigned char next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) {
      // Stepping one byte, not the whole sequence, lets the byte that broke it be decoded on its
      // own next.
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (next & 0x3F);
  }
  i += extra + 1;
  return cp;
}

// 1 when path exists, 0 when it does not, -1 when that cannot be told.
int Exists(const std::string& path) {
  struct stat st;
  // lstat does not follow a link, so a dangling link still counts as an existing entry.
  if (::lstat(path.c_str(), &st) == 0) return 1;
  return errno == ENOENT || errno == ENOTDIR ? 0 : -1;
}

std::string Join(const std::string& dir, const std::string& name) {
  // An empty dir means the current one; putting a '/' before the name would make the path
  // absolute.
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

std::vector<std::string> Components(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    // Empty parts are dropped, so "/a//b/" gives "a" and "b"; Resolve restores the leading and
    // trailing slash itself.
    if (slash > start) parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}

}  // namespace

bool SameStem(const std::string& a, const std::string& b) {
  const std::size_t pa = a.rfind('.'), pb = b.rfind('.');
  // Equal dot positions mean equal stem lengths: "Home.QDT" and "Home.qdt" pass, "Home.qdt" and
  // "HOME.qdt" do not.
  if (pa == std::string::npos || pb == std::string::npos || pa != pb) return false;
  return a.compare(0, pa, b, 0, pb) == 0;
}

std::string HostPathFromAnsi(std::string_view ansi) {
  std::string out;
  out.reserve(ansi.size());
  // The backslash is tested on the code page byte, before conversion; each byte is one whole
  // character there, so none can be half of another.
  for (char c : ansi) AppendUtf8(out, c == '\\' ? U'/' : CodePointOf(static_cast<unsigned char>(c)));
  return out;
}

std::string AnsiFromHostPath(std::string_view host) {
  std::string out;
  out.reserve(host.size());
  for (std::size_t i = 0; i < host.size();) out += AnsiOf(DecodeUtf8(host, i));
  return out;
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) { return EqualIgnoringCase(a, b); }

Lookup FindEntry(const std::string& dir, const std::string& name, std::string& entry) {
  entry = name;
  // These name the directory itself or its parent and have no case variants to search for.
  if (name.empty() || name == "." || name == "..") return Lookup::Found;
  const int exists = Exists(Join(dir, name));
  // An exact spelling wins without the directory being listed, even if case variants stand beside
  // it.
  if (exists == 1) return Lookup::Found;
  const char* listed = dir.empty() ? "." : dir.c_str();
  // The listing is opened only when the name surely does not exist. After a failed lstat (-1) it
  // stays null, and errno still holds that failure for the message below.
  DIR* listing = exists == 0 ? calls::OpenDir(listed) : nullptr;
  if (listing == nullptr) {
    std::fprintf(stderr, "%s: cannot look for %s in %s: %s\n", platform::DiagnosticName(), name.c_str(), listed,
                 std::strerror(errno));
    return Lookup::Unlisted;
  }
  std::vector<std::string> matches;
  const dirent* item = nullptr;
  while ((item = calls::ReadDir(listing)) != nullptr) {
    if (EqualIgnoringCase(item->d_name, name)) matches.emplace_back(item->d_name);
  }
  // A null from ReadDir means either the end or an error, told apart by errno; it is read before
  // CloseDir can change it.
  const int listError = errno;
  calls::CloseDir(listing);
  // A partial listing could hide a second match, so it is refused rather than searched.
  if (listError != 0) {
    std::fprintf(stderr, "%s: cannot list %s: %s\n", platform::DiagnosticName(), listed, std::strerror(listError));
    return Lookup::Unlisted;
  }
  const Lookup chosen = ChooseEntry(matches, name, entry);
  if (chosen == Lookup::Ambiguous) {
    std::fprintf(stderr, "%s: %s in %s is ambiguous:", platform::DiagnosticName(), name.c_str(), listed);
    for (const std::string& m : matches) std::fprintf(stderr, " %s", m.c_str());
    std::fprintf(stderr, "\n");
  }
  return chosen;
}

Lookup ChooseEntry(const std::vector<std::string>& matches, const std::string& name, std::string& entry) {
  entry = name;
  if (matches.empty()) return Lookup::Missing;
  // FindEntry has already tried the exact name, but a direct caller may not have, and the entry
  // may have appeared since.
  if (std::find(matches.begin(), matches.end(), name) != matches.end()) return Lookup::Found;
  // The name before its extension is the user's spelling; the extension's
  // case is only how a command formed it.
  std::vector<std::string> sameStem;
  for (const std::string& m : matches)
    if (SameStem(m, name)) sameStem.push_back(m);
  // A single match with the same stem wins over the others: for "Home.QDT", "Home.qdt" is taken
  // over "HOME.qdt". With "Home.qdt" and "Home.Qdt" both present, neither is taken.
  if (sameStem.size() == 1 || matches.size() == 1) {
    entry = sameStem.size() == 1 ? sameStem.front() : matches.front();
    return Lookup::Found;
  }
  return Lookup::Ambiguous;
}

bool ListEntries(const std::string& dir, std::vector<std::string>& names) {
  names.clear();
  DIR* listing = calls::OpenDir(dir.empty() ? "." : dir.c_str());
  if (listing == nullptr) return false;
  while (const dirent* item = calls::ReadDir(listing)) names.emplace_back(item->d_name);
  // False when reading stopped on an error; names then holds only the entries read so far.
  const bool whole = errno == 0;
  calls::CloseDir(listing);
  return whole;
}

Lookup Resolve(const std::string& hostPath, std::string& resolved) {
  // Starts as "/" for an absolute path and empty for a relative one, which FindEntry takes as the
  // current directory.
  resolved.assign(!hostPath.empty() && hostPath[0] == '/' ? 1 : 0, '/');
  Lookup result = Lookup::Found;
  for (const std::string& part : Components(hostPath)) {
    std::string entry = part;
    // Once a component is missing nothing below it can exist, so the rest are appended as given
    // without a lookup.
    if (result == Lookup::Found) result = FindEntry(resolved, part, entry);
    if (result == Lookup::Ambiguous || result == Lookup::Unlisted) {
      // Drops the components already replaced, so the caller never gets a half-resolved path.
      resolved = hostPath;
      return result;
    }
    resolved = Join(resolved, entry);
  }
  // Components lost the trailing slash, so it is put back; for "/" alone the result already ends
  // in one and is not doubled.
  if (!hostPath.empty() && hostPath.back() == '/' && !resolved.empty() && resolved.back() != '/') resolved += '/';
  return result;
}

// Drops the Lookup result, so a caller cannot tell a found path from a missing or ambiguous one.
std::string ResolveIgnoringCase(const std::string& hostPath) {
  std::string resolved;
  Resolve(hostPath, resolved);
  return resolved;
}

void SplitHostPath(const std::string& hostPath, std::string& dir, std::string& name) {
  const std::size_t slash = hostPath.rfind('/');
  if (slash == std::string::npos) {
    dir.clear();
    name = hostPath;
    return;
  }
  // The root keeps its slash: "/a" splits into "/" and "a", where an empty dir would mean the
  // current directory. "a/" gives "a" and an empty name.
  dir = slash == 0 ? "/" : hostPath.substr(0, slash);
  name = hostPath.substr(slash + 1);
}

}  // namespace platform
