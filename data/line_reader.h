// The line reader on a file's read view, for the data layer's readers that
// read many lines from one handle (the month reader): the same rule as
// ReadLine (month_file.h), without looking the handle up for every line,
// and with the common line (wholly inside the read buffer, within its
// limit) taken inline.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "data/month_file.h"
#include "platform/files.h"

// Any line, however it ends.
void ReadLineFromView(HFILE file, platform::ReadView& view, char* buffer, int limit);
// The same rule on a text held whole in memory: its end is the file's end.
void ReadLineInText(platform::ReadView& text, char* buffer, int limit);

namespace line_reader_detail {

static_assert(std::endian::native == std::endian::little, "the word-wise scan counts bytes from the low end");
inline constexpr std::uint64_t kOnes = 0x0101010101010101ull;
inline constexpr std::uint64_t kHighs = 0x8080808080808080ull;

// Offset of the first CR in a word of 8 bytes, or 8 when there is none.
inline unsigned FirstCr(std::uint64_t word) {
  const std::uint64_t x = word ^ (kOnes * '\r');
  const std::uint64_t zeros = (x - kOnes) & ~x & kHighs;
  return zeros == 0 ? 8u : static_cast<unsigned>(std::countr_zero(zeros)) / 8u;
}

// The common line: its text, CR and following byte lie in the read buffer
// with 8 bytes to spare. Scans and copies in one pass, a word at a time
// while a whole word fits the text's buffer (room + 1 bytes), then byte by
// byte. False, the view unchanged, when the line is longer than room or too
// near the buffer's end (the buffer's text is then left undefined).
inline bool TakeWholeLine(platform::ReadView& view, char* buffer, std::size_t room) {
  if (static_cast<std::size_t>(view.end - view.next) < room + 9) return false;
  const char* in = view.next;
  std::size_t at = 0;
  for (; at + 8 <= room + 1; at += 8) {
    std::uint64_t word;
    std::memcpy(&word, in + at, sizeof word);
    std::memcpy(buffer + at, &word, sizeof word);
    const unsigned cr = FirstCr(word);
    if (cr < 8) {
      at += cr;
      buffer[at] = 0;
      view.next = in + at + 2;
      return true;
    }
  }
  for (; at <= room; ++at) {
    if (in[at] == '\r') {
      buffer[at] = 0;
      view.next = in + at + 2;
      return true;
    }
    buffer[at] = in[at];
  }
  return false;
}

}  // namespace line_reader_detail

// ReadLine on the view: the common line inline, any other through
// ReadLineFromView.
template <int Limit>
inline void ReadFieldFromView(HFILE file, platform::ReadView& view, char* buffer) {
  static_assert(Limit >= 0);
  if (!line_reader_detail::TakeWholeLine(view, buffer, Limit)) ReadLineFromView(file, view, buffer, Limit);
}

// ReadFieldFromView on a text held whole.
template <int Limit>
inline void ReadFieldInText(platform::ReadView& text, char* buffer) {
  static_assert(Limit >= 0);
  if (!line_reader_detail::TakeWholeLine(text, buffer, Limit)) ReadLineInText(text, buffer, Limit);
}

// ReadMonthFileRecord (month_file.h) on the view: a pass over many records
// looks the handle up once, not once a record.
void ReadMonthFileRecordFromView(HFILE file, platform::ReadView& view, MonthFileRecord& record);

// True when the view has no byte left and the file none to give.
inline bool ViewAtEnd(HFILE file, const platform::ReadView& view) {
  return view.next == view.end && !platform::RefillRead(file);
}
