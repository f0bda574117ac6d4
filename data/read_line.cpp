// The line reader shared by every reader of the month and account files.
// It scans the file's buffered bytes in place (one call per line, not per
// byte) and copies each line's text once.
#include <algorithm>
#include <cstring>

#include "data/line_reader.h"
#include "data/month_file.h"
#include "platform/files.h"

namespace {

// Takes one byte, if there is one: the byte after a CR, unexamined.
void DropByte(HFILE file, platform::ReadView& view) {
  if (view.next != view.end || platform::RefillRead(file)) ++view.next;
}

// Skips the bytes up to and including the next CR and the byte after it.
void SkipThroughLineEnd(HFILE file, platform::ReadView& view) {
  while (view.next != view.end || platform::RefillRead(file)) {
    const void* cr = std::memchr(view.next, '\r', static_cast<std::size_t>(view.end - view.next));
    if (cr == nullptr) {
      view.next = view.end;
      continue;
    }
    view.next = static_cast<const char*>(cr) + 1;
    DropByte(file, view);
    return;
  }
}

}  // namespace

void ReadLineFromView(HFILE file, platform::ReadView& view, char* buffer, int limit) {
  const std::size_t room = limit > 0 ? static_cast<std::size_t>(limit) : 0;
  if (line_reader_detail::TakeWholeLine(view, buffer, room)) return;
  std::size_t length = 0;
  while (view.next != view.end || platform::RefillRead(file)) {
    // One byte more than still fits: it is the CR, or it makes the line too long.
    const std::size_t look = std::min<std::size_t>(view.end - view.next, room - length + 1);
    const char* cr = static_cast<const char*>(std::memchr(view.next, '\r', look));
    const std::size_t text = cr ? static_cast<std::size_t>(cr - view.next) : std::min(look, room - length);
    std::memcpy(buffer + length, view.next, text);
    length += text;
    view.next += text;
    if (cr != nullptr) {
      ++view.next;
      DropByte(file, view);
      break;
    }
    if (length == room && text < look) {  // a byte beyond the limit
      SkipThroughLineEnd(file, view);
      break;
    }
  }
  buffer[length] = 0;
}

void ReadLine(HFILE file, char* buffer, int limit) {
  platform::ReadView* view = platform::ReadViewOf(file);
  if (view == nullptr) {
    buffer[0] = 0;
    return;
  }
  ReadLineFromView(file, *view, buffer, limit);
}
