/*
 * Replaces stderr with a custom stdio stream whose write callback collects text into whole lines,
 * swaps the prefix where it matches and sends them to the descriptor. Using write() directly keeps
 * the callbacks from calling back into the stream they serve.
 */
#include "cli/error_prefix.h"

#include <stdio.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kLayerPrefix = "quillfen: ", kCliPrefix = "quillfen-cli: ";

void WriteAll(std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(STDERR_FILENO, text.data(), text.size());
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

// The stream's text until its line is complete.
std::string& Pending() {
  static std::string pending;
  return pending;
}

void WriteLine(std::string_view line) {
  if (line.substr(0, kLayerPrefix.size()) == kLayerPrefix) {
    WriteAll(kCliPrefix);
    line.remove_prefix(kLayerPrefix.size());
  }
  WriteAll(line);
}

ssize_t OnWrite(void*, const char* data, size_t size) {
  std::string& pending = Pending();
  pending.append(data, size);
  std::size_t start = 0;
  // Text after the last line feed stays pending, so a prefix that arrives in two writes is still
  // recognised.
  for (std::size_t end; (end = pending.find('\n', start)) != std::string::npos; start = end + 1)
    WriteLine(std::string_view(pending).substr(start, end + 1 - start));
  pending.erase(0, start);
  // All bytes count as taken, because the unfinished rest is kept.
  return static_cast<ssize_t>(size);
}

int OnClose(void*) {
  // Writes out a last line that never got its line feed.
  WriteLine(Pending());
  Pending().clear();
  return 0;
}

}  // namespace

void PrefixFileLayerLines() {
  cookie_io_functions_t functions{};
  functions.write = OnWrite;
  functions.close = OnClose;
  FILE* stream = ::fopencookie(nullptr, "w", functions);
  if (stream == nullptr) return;  // the lines keep the file layer's prefix
  ::setvbuf(stream, nullptr, _IONBF, 0);
  stderr = stream;
}
