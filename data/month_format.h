// The month and account file formats, for every reader of them: where lines
// and records begin and end, the fields' limits, and what the program reads
// of irregular bytes. The program's own reading (line_reader.h), the split
// reading of a large month (month_text_split.h) and the strict checks of the
// companion command (month_text_check.h) are each a use of these rules.
//
// The line rule: a line ends at its first CR; the byte after that CR,
// whatever it is (an LF, a CR, anything), belongs to no line; the end of the
// text ends a last line without one. So in a run of CRs the first, third,
// fifth... end lines. A lone LF is a byte of its line's text. A field of
// limit L keeps the first L bytes of its line, the rest of the line is
// skipped; a NUL byte ends the text as the program holds it. A month file is
// a count line (the records that follow, read as a whole number: what is
// not one reads as none) and then records of six lines: number, date,
// payee, amount, memo and the cancelled flag, on when its first byte is
// '1'. An account file is four lines: name, street, city, balance.
//
// Does: the limits, the one scan for line ends and what is built on it: a
// line's end, the common field and the common record taken at once, the
// line start at or after a point, line ends counted, lines skipped.
// Does not: read files (line_reader.h does) or judge the bytes
// (month_text_check.h does).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Limits of the month file's lines when read.
inline constexpr int CountLineLimit = 30;
inline constexpr int NumberLimit = 4;
inline constexpr int DateLimit = 8;
inline constexpr int PayeeLimit = 30;
inline constexpr int AmountLimit = 8;
inline constexpr int MemoLimit = 30;
inline constexpr int FlagLimit = 1;

// Limits of the account file's lines when read.
inline constexpr int NameLineLimit = 30;
inline constexpr int StreetLineLimit = 30;
inline constexpr int CityLineLimit = 41;  // room of CityLine: a 42-character address still fits once cut
inline constexpr int BalanceLineLimit = 30;
inline constexpr int AccountFileLines = 4;

namespace month_format {

inline constexpr std::size_t LinesPerRecord = 6;

struct RecordLine {
  const char* Name;
  int Limit;
};
// A record's lines in file order.
inline constexpr RecordLine RecordLines[LinesPerRecord] = {{"number", NumberLimit}, {"date", DateLimit},
                                                           {"payee", PayeeLimit},   {"amount", AmountLimit},
                                                           {"memo", MemoLimit},     {"cancelled flag", FlagLimit}};

// The bytes the line-end scan looks at at once.
inline constexpr std::size_t ScanBlock = 64;

// The line-end scan: bit i set when byte i of the ScanBlock bytes at p is a
// CR. Vector compares where the machine has them; CrBitsPortable is the
// same byte by byte, the reference the scan's tests compare it against.
std::uint64_t CrBitsPortable(const char* p);
inline std::uint64_t CrBits(const char* p) {
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  std::uint64_t bits = 0;
  for (int i = 0; i < 4; ++i) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
    bits |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, cr)))} << (16 * i);
  }
  return bits;
#else
  return CrBitsPortable(p);
#endif
}

// The first CR in [at, end), or end. Inline for a line that ends within a
// scan block, the common one.
const char* FindCrBeyondBlock(const char* at, const char* end);
inline const char* FindCr(const char* at, const char* end) {
  if (static_cast<std::size_t>(end - at) < ScanBlock) return FindCrBeyondBlock(at, end);
  if (const std::uint64_t crs = CrBits(at); crs != 0) return at + std::countr_zero(crs);
  return FindCrBeyondBlock(at + ScanBlock, end);
}

// Where the line after one that ends at the CR at cr begins (never past end).
inline const char* AfterLineEnd(const char* cr, const char* end) {
  return end - cr > 2 ? cr + 2 : end;
}

// A field of room bytes from a line of size bytes at line, room + 1 bytes of
// text being there: its text and terminator into buffer (room + 1 bytes).
inline void CopyField(char* buffer, const char* line, std::size_t size, std::size_t room) {
  std::memcpy(buffer, line, room + 1);  // a fixed size for each field: the copy is a few moves
  buffer[size] = 0;
}

// The common field, taken at once: the line at at has its CR within room
// bytes and a scan block of text from at. Its text (at most room bytes) and
// a terminator into buffer (room + 1 bytes); the start of the next line.
// nullptr, nothing taken, for any other line (the caller takes it the long
// way, by the same rule). Inline: it is the readers' inner loop.
inline const char* TakeField(const char* at, const char* end, char* buffer, std::size_t room) {
  if (static_cast<std::size_t>(end - at) < ScanBlock || room + 2 > ScanBlock) return nullptr;
  const std::uint64_t crs = CrBits(at);
  const std::size_t length = static_cast<std::size_t>(std::countr_zero(crs));
  if (length > room) return nullptr;  // no CR in the block (64), or the line is longer than its field
  CopyField(buffer, at, length, room);
  return at + length + 2;
}

// The bytes from a record's start that the common record lies in: two scan
// blocks for its lines' ends, and room for a field's fixed-size copy after.
inline constexpr std::size_t RecordReach = 2 * ScanBlock + 32;

// Where the lines of a record lie, found at once.
struct RecordSpan {
  const char* Line[LinesPerRecord];
  std::size_t Size[LinesPerRecord];
  const char* Next;  // the next record's start
};

// The common record: its six lines end within their fields' limits inside
// two scan blocks from at, and RecordReach bytes of text follow at. False,
// span undefined, for any other (its lines are then taken one by one, by
// the same rule). Inline: it is the month readers' inner loop.
inline bool FindRecordLines(const char* at, const char* end, RecordSpan& span) {
  if (static_cast<std::size_t>(end - at) < RecordReach) return false;
  const std::uint64_t low = CrBits(at), high = CrBits(at + ScanBlock);
  std::size_t start = 0;
  for (std::size_t k = 0; k < LinesPerRecord; ++k) {
    std::size_t cr;  // the first CR from start: 128 for none
    if (start < ScanBlock) {
      const std::uint64_t left = low & (~std::uint64_t{0} << start);
      cr = left != 0 ? std::countr_zero(left) : ScanBlock + std::countr_zero(high);
    } else {
      const std::uint64_t left = start < 2 * ScanBlock ? high & (~std::uint64_t{0} << (start - ScanBlock)) : 0;
      cr = ScanBlock + std::countr_zero(left);
    }
    if (cr >= 2 * ScanBlock || cr - start > static_cast<std::size_t>(RecordLines[k].Limit)) return false;
    span.Line[k] = at + start;
    span.Size[k] = cr - start;
    start = cr + 2;  // past the byte after the CR
  }
  span.Next = at + start;
  return true;
}

// The first line start at or after from, in a text [begin, end) whose first
// line begins at begin: end when no line begins there.
const char* LineStartFrom(const char* begin, const char* from, const char* end);

struct LineEnds {
  std::size_t count = 0;        // the lines ending in the stretch
  const char* after = nullptr;  // where the line after the last of them begins
};
// The lines that end in [begin, end), begin being a line start; after is
// begin when none does, and never beyond end.
LineEnds CountLineEnds(const char* begin, const char* end);

// The start of the line n lines after the line start at (end when the text
// ends first).
const char* SkipLines(const char* at, std::size_t n, const char* end);

}  // namespace month_format
