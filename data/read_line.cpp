// The line reader shared by every reader of the month and account files,
// by the format's line rule (month_format.h). It scans the file's buffered
// bytes in place (one call per line, not per byte) and copies each line's
// text once.
#include <algorithm>
#include <cstring>

#include "data/line_reader.h"
#include "data/month_file.h"
#include "data/month_format.h"
#include "platform/files.h"

namespace {

// The line rule on a view whose bytes come from refill(), true while it
// brought more: from the file, or nothing more for a text held whole.
template <typename Refill>
struct LineRule {
  platform::ReadView& view;
  Refill refill;

  bool More() { return view.next != view.end || refill(); }

  // Takes one byte, if there is one: the byte after a CR, unexamined.
  void DropByte() {
    if (More()) ++view.next;
  }

  // Skips the bytes up to and including the next CR and the byte after it.
  void SkipThroughLineEnd() {
    while (More()) {
      const char* cr = month_format::FindCr(view.next, view.end);
      if (cr == view.end) {
        view.next = view.end;
        continue;
      }
      view.next = cr + 1;
      DropByte();
      return;
    }
  }

  void Read(char* buffer, int limit) {
    const std::size_t room = limit > 0 ? static_cast<std::size_t>(limit) : 0;
    if (TakeWholeLine(view, buffer, room)) return;
    std::size_t length = 0;
    while (More()) {
      // One byte more than still fits: it is the CR, or it makes the line too long.
      const std::size_t look = std::min<std::size_t>(view.end - view.next, room - length + 1);
      const char* found = month_format::FindCr(view.next, view.next + look);
      const char* cr = found != view.next + look ? found : nullptr;
      const std::size_t text = cr ? static_cast<std::size_t>(cr - view.next) : std::min(look, room - length);
      std::memcpy(buffer + length, view.next, text);
      length += text;
      view.next += text;
      if (cr != nullptr) {
        ++view.next;
        DropByte();
        break;
      }
      if (length == room && text < look) {  // a byte beyond the limit
        SkipThroughLineEnd();
        break;
      }
    }
    buffer[length] = 0;
  }
};

template <typename Refill>
LineRule(platform::ReadView&, Refill) -> LineRule<Refill>;

}  // namespace

void ReadLineFromView(HFILE file, platform::ReadView& view, char* buffer, int limit) {
  LineRule{view, [file] { return platform::RefillRead(file); }}.Read(buffer, limit);
}

void ReadLineInText(platform::ReadView& text, char* buffer, int limit) {
  LineRule{text, [] { return false; }}.Read(buffer, limit);
}

void ReadLine(HFILE file, char* buffer, int limit) {
  platform::ReadView* view = platform::ReadViewOf(file);
  if (view == nullptr) {
    buffer[0] = 0;
    return;
  }
  ReadLineFromView(file, *view, buffer, limit);
}
