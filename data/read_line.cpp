// The line reader shared by every reader of the month and account files.
// It takes the file's bytes through the buffered fast path, a line at a
// time, rather than a call per byte.
#include <algorithm>
#include <cstring>

#include "data/month_file.h"
#include "platform/files.h"

namespace {

// Skips the bytes up to and including the next CR and the byte after it.
void SkipThroughLineEnd(HFILE file) {
  const char* bytes;
  std::size_t size;
  while (platform::PeekRead(file, &bytes, &size)) {
    const void* cr = std::memchr(bytes, '\r', size);
    if (cr == nullptr) {
      platform::ConsumeRead(file, size);
      continue;
    }
    platform::ConsumeRead(file, static_cast<std::size_t>(static_cast<const char*>(cr) - bytes) + 1);
    if (platform::PeekRead(file, &bytes, &size)) platform::ConsumeRead(file, 1);
    return;
  }
}

}  // namespace

void ReadLine(HFILE file, char* buffer, int limit) {
  const std::size_t room = limit > 0 ? static_cast<std::size_t>(limit) : 0;
  std::size_t length = 0;
  const char* bytes;
  std::size_t size;
  while (platform::PeekRead(file, &bytes, &size)) {
    const std::size_t look = std::min(size, room - length + 1);  // one more than fits: a CR or an overlong line
    const void* cr = std::memchr(bytes, '\r', look);
    const std::size_t text = cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - bytes) : std::min(look, room - length);
    std::memcpy(buffer + length, bytes, text);
    length += text;
    if (cr != nullptr) {
      platform::ConsumeRead(file, text + 1);
      if (platform::PeekRead(file, &bytes, &size)) platform::ConsumeRead(file, 1);  // the LF, unexamined
      break;
    }
    platform::ConsumeRead(file, text);
    if (length == room && look > text) {  // a byte beyond the limit that is not CR
      SkipThroughLineEnd(file);
      break;
    }
  }
  buffer[length] = 0;
}
