// The line-end scan and the line positions found with it. Line ends are
// counted a block at a time from the block's CRs, of which every one ends a
// line unless it follows a CR that did (rare: one test of the mask says so).
#include "data/month_format.h"

#include <algorithm>

namespace month_format {

std::uint64_t CrBitsPortable(const char* p) {
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < ScanBlock; ++i) bits |= static_cast<std::uint64_t>(p[i] == '\r') << i;
  return bits;
}

const char* FindCrBeyondBlock(const char* at, const char* end) {
  for (; static_cast<std::size_t>(end - at) >= ScanBlock; at += ScanBlock)
    if (const std::uint64_t crs = CrBits(at); crs != 0) return at + std::countr_zero(crs);
  while (at < end && *at != '\r') ++at;
  return at;
}

namespace {

// Which of a block's CRs end lines, one by one; afterEnd: the byte before
// the block was a CR that ended a line.
std::uint64_t EndsOneByOne(std::uint64_t crs, bool afterEnd) {
  std::uint64_t ends = 0;
  for (unsigned i = 0; i < ScanBlock; ++i) {
    const bool lineEnd = ((crs >> i) & 1) != 0 && !afterEnd;
    ends |= static_cast<std::uint64_t>(lineEnd) << i;
    afterEnd = lineEnd;
  }
  return ends;
}

// The bits set, without a call where the machine's baseline has no popcount.
unsigned Bits(std::uint64_t x) {
  x -= (x >> 1) & 0x5555555555555555ull;
  x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
  x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0full;
  return static_cast<unsigned>((x * 0x0101010101010101ull) >> 56);
}

}  // namespace

const char* LineStartFrom(const char* begin, const char* from, const char* end) {
  if (from <= begin) return begin;
  // A CR ending a line at from - 2 begins the next at from.
  for (const char* p = std::max(begin, from - 2); p < end; ++p) {
    p = FindCr(p, end);
    if (p == end) return end;
    std::size_t before = 0;  // CRs running up to this one
    for (const char* q = p; q > begin && q[-1] == '\r'; --q) ++before;
    if (before % 2 == 0) return AfterLineEnd(p, end);
  }
  return end;
}

LineEnds CountLineEnds(const char* begin, const char* end) {
  LineEnds found;
  found.after = begin;
  bool afterEnd = false;
  const char* p = begin;
  for (; static_cast<std::size_t>(end - p) >= ScanBlock; p += ScanBlock) {
    const std::uint64_t crs = CrBits(p);
    const std::uint64_t ends = (crs & ((crs << 1) | afterEnd)) == 0 ? crs : EndsOneByOne(crs, afterEnd);
    if (ends != 0) {
      found.count += Bits(ends);
      found.after = p + (63 - std::countl_zero(ends)) + 2;
    }
    afterEnd = (ends >> 63) != 0;
  }
  for (; p < end; ++p) {
    const bool lineEnd = *p == '\r' && !afterEnd;
    if (lineEnd) {
      ++found.count;
      found.after = p + 2;
    }
    afterEnd = lineEnd;
  }
  found.after = std::min(found.after, end);
  return found;
}

const char* SkipLines(const char* at, std::size_t n, const char* end) {
  for (; n > 0 && at < end; --n) {
    const char* cr = FindCr(at, end);
    at = cr == end ? end : AfterLineEnd(cr, end);
  }
  return at;
}

}  // namespace month_format
