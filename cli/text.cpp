/*
 * Converts text between code page 1252 and UTF-8 through the platform's host path functions, and
 * trims, measures and upper-cases it. On the way to UTF-8, pure ASCII skips the conversion, being
 * the same in both encodings. Statement bytes are tested as UTF-8 first and converted only when
 * that fails.
 */
#include "cli/text.h"

#include "platform/host_path.h"

namespace {

bool IsAscii(std::string_view text) {
  bool ascii = true;
  for (char c : text) ascii &= static_cast<unsigned char>(c) < 0x80;
  return ascii;
}

}  // namespace

// The view points into ansi or into converted, so both must outlive it unchanged.
std::string_view Utf8View(std::string_view ansi, std::string& converted) {
  if (IsAscii(ansi)) return ansi;
  converted = Utf8FromAnsi(ansi);
  return converted;
}

std::string Utf8FromAnsi(std::string_view ansi) {
  if (IsAscii(ansi)) return std::string(ansi);
  // The host path conversion is code page 1252 to UTF-8 but takes '\\' as a
  // separator; in a text it is a character, so convert between them.
  std::string out;
  out.reserve(ansi.size());
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = ansi.find('\\', start);
    out += platform::HostPathFromAnsi(ansi.substr(start, slash == std::string_view::npos ? slash : slash - start));
    if (slash == std::string_view::npos) return out;
    out += '\\';
    start = slash + 1;
  }
}

std::string AnsiFromUtf8(std::string_view utf8) { return platform::AnsiFromHostPath(utf8); }

bool IsUtf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const unsigned char lead = static_cast<unsigned char>(bytes[i]);
    // The lead byte's high bits give the bytes that follow: 0xC3 >> 5 is 6, so one; a stray 0x80
    // gives -1.
    const int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
    // Refuses a sequence cut off by the end, before the loop below reads past it.
    if (extra < 0 || i + extra >= bytes.size()) return false;
    for (int k = 1; k <= extra; ++k)
      if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
    i += extra + 1;
  }
  return true;
}

std::string Utf8FromBytes(std::string_view bytes) {
  return IsUtf8(bytes) ? std::string(bytes) : Utf8FromAnsi(bytes);
}

std::string_view Trim(std::string_view text) {
  constexpr std::string_view blanks = " \t\r\n";
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  // A non-blank exists here, so the last one is found too: "  ab " gives 3 - 2 + 1 = 2 characters.
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::size_t DisplayWidth(std::string_view utf8) {
  std::size_t width = 0;
  for (char c : utf8)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++width;
  return width;
}

std::string UpperAscii(std::string_view text) {
  std::string out(text);
  // Bytes of multi-byte UTF-8 characters lie outside a to z, so they stay intact.
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}
